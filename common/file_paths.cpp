#include "common/file_paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace bridge {

namespace {

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Links that point to further links end after this many steps (as the
// kernel's own limit).
constexpr int kLongestLinkChain = 40;

std::string throughLinks(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The folder part of a path with its slash ("" for a bare name).
std::string folderPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where the file of a name that is a symbolic link to no file yet would
// be: the link's target, followed through any further links; the name
// itself when it is no link.
std::string danglingTarget(const std::string& path) {
    std::string current = path;
    for (int step = 0; step < kLongestLinkChain; ++step) {
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return current;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return current;
        const std::string next(target, static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : folderPart(current) + next;
    }
    return current;
}

// At most `length` bytes of `name`, never cutting a UTF-8 sequence.
std::string cutName(const std::string& name, std::size_t length) {
    if (name.size() <= length) return name;
    std::size_t cut = length;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0u) == 0x80u) --cut;
    return name.substr(0, cut);
}

// Bytes of the final name that the temporary file's name keeps, so that a
// leftover one still shows whose it was.
constexpr std::size_t kTemporaryNameKeeps = 32;

// The folder entry of a renamed file reaches the disk only with its folder.
void syncFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    syncFolder(parent.empty() ? std::string(".") : parent.string());
}

}  // namespace

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string resolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(danglingTarget(path), error);
    if (error) return path;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal().string() : resolved.string();
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool namesSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        return sameFile(first, second);
    }
    return resolvedPath(a) == resolvedPath(b);
}

int createTemporaryFile(const std::string& path, const struct stat* existing, TemporaryFile& file) {
    std::string target = danglingTarget(path);
    mode_t mode = newFileMode();
    if (existing != nullptr) {
        // A file the user may not write keeps its protection.
        if (::access(path.c_str(), W_OK) != 0) return errno;
        target = throughLinks(path);
        mode = existing->st_mode & 07777;
    }
    const std::string folder = folderPart(target);
    std::string temporary =
        folder + cutName(target.substr(folder.size()), kTemporaryNameKeeps) + ".XXXXXX.tmp";
    const int fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
    if (fd < 0) return errno;
    ::fchmod(fd, mode);
    file.descriptor = fd;
    file.path = temporary;
    file.finalPath = target;
    return 0;
}

int moveIntoPlace(const std::string& temporaryPath, const std::string& finalPath) {
    if (::rename(temporaryPath.c_str(), finalPath.c_str()) != 0) return errno;
    syncFolderOf(finalPath);
    return 0;
}

int writeAllAt(int descriptor, std::string_view bytes, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace bridge
