#pragma once
// File names and the files behind them, for the files a run writes whole
// (the report, the results file): whether two names are one file, and a
// file that replaces a name without the name being written in place. Such
// a file is written as a temporary file beside the name and moved onto it
// once complete; a name that is a symbolic link is replaced where the link
// points, and the link stays, also when it points to no file yet. The
// temporary file's name is short (at most 32 bytes of the name, then
// ".XXXXXX.tmp"), so that a name as long as the file system allows works.

#include <cstdint>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace bridge {

// The absolute path, its symbolic links resolved as far as it exists (a
// link to no file yet, to where that file would be); `path` as given when
// the working directory cannot be found.
std::string resolvedPath(const std::string& path);

// The same file by device and inode.
bool sameFile(const struct stat& a, const struct stat& b);

// True when the two names are one file: the same file by device and inode,
// or the same path once resolved (for names not yet created).
bool namesSameFile(const std::string& a, const std::string& b);

// What stands under a name, looked at once (lstat, and stat as well only
// for a symbolic link).
struct NameStatus {
    bool exists = false;  // a file stands under the name, or where its link points
    bool link = false;    // the name is a symbolic link
    struct stat file {};  // that file's status, when it exists
};
NameStatus lookAtName(const std::string& path);

// A file being written beside the name it is to replace.
struct TemporaryFile {
    int descriptor = -1;    // open for writing, close-on-exec
    std::string path;       // the temporary file
    std::string finalPath;  // where it lands: the name, or the file a link there points to
};

// Creates the temporary file for a file under `path`. `existing` is the
// status of the regular file the name holds, or null when it holds none:
// the user must be allowed to write that file, and the new one gets its
// permissions (a new name, those of a new file under the umask). Returns 0,
// or the error that stopped it.
int createTemporaryFile(const std::string& path, const struct stat* existing, TemporaryFile& file);
// The same for a name already looked at: a regular file under it is the
// file replaced.
int createTemporaryFile(const std::string& path, const NameStatus& name, TemporaryFile& file);

// Moves a finished temporary file, already synced, onto its final path and
// brings the folder entry to disk. Returns 0, or the error of the move.
int moveIntoPlace(const std::string& temporaryPath, const std::string& finalPath);

// Brings a folder's entries (files renamed into it or removed) to disk.
void syncFolder(const std::string& folder);

// Writes all of `bytes` at `offset` of the open file, again after an
// interruption. Returns 0, or the error that stopped it (ENOSPC when the
// file took nothing).
int writeAllAt(int descriptor, std::string_view bytes, std::uint64_t offset);

}  // namespace bridge
