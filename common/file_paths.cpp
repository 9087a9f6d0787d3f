#include "common/file_paths.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace bridge {

namespace {

// Six characters for a unique name, from the clock, this process's stack
// address (randomised per process) and the attempt: different for runs that
// start at once, and O_EXCL settles any that meet.
void fillUniqueCharacters(char* six, unsigned attempt) {
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t bits = static_cast<std::uint64_t>(now.tv_nsec) ^
                         (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                         reinterpret_cast<std::uintptr_t>(&now) ^ (static_cast<std::uint64_t>(attempt) << 48);
    // splitmix64: every input bit reaches every character.
    bits += 0x9E3779B97F4A7C15u;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
    bits ^= bits >> 31;
    for (int i = 0; i < 6; ++i) {
        six[i] = kCharacters[bits % 62];
        bits /= 62;
    }
}

// Creates `path`, whose six characters before its last four are replaced by
// unique ones, as a new file of `mode` (under the umask); the descriptor,
// or -1 with errno.
int createUniqueFile(std::string& path, mode_t mode) {
    char* six = path.data() + path.size() - 10;
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        fillUniqueCharacters(six, attempt);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Links that point to further links end after this many steps (as the
// kernel's own limit).
constexpr int kLongestLinkChain = 40;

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
    const bool firstFound = ::stat(a.c_str(), &first) == 0;
    const int firstError = errno;
    const bool secondFound = ::stat(b.c_str(), &second) == 0;
    const int secondError = errno;
    if (firstFound && secondFound) return sameFile(first, second);
    // A file and a name of no file are not one file: a path that resolves
    // to an existing file's would name that file too.
    if (firstFound != secondFound && (firstFound ? secondError : firstError) == ENOENT) return false;
    return resolvedPath(a) == resolvedPath(b);
}

NameStatus lookAtName(const std::string& path) {
    NameStatus name;
    if (::lstat(path.c_str(), &name.file) != 0) return name;
    name.link = S_ISLNK(name.file.st_mode);
    name.exists = !name.link || ::stat(path.c_str(), &name.file) == 0;
    return name;
}

int createTemporaryFile(const std::string& path, const struct stat* existing, TemporaryFile& file) {
    NameStatus name;
    struct stat link {};
    name.link = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (existing != nullptr) {
        name.exists = true;
        name.file = *existing;
    }
    return createTemporaryFile(path, name, file);
}

int createTemporaryFile(const std::string& path, const NameStatus& name, TemporaryFile& file) {
    std::string target = path;
    if (name.exists) {
        // A file the user may not write keeps its protection.
        if (::access(path.c_str(), W_OK) != 0) return errno;
        if (name.link) {
            char resolved[PATH_MAX];
            if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
        }
    } else if (name.link) {
        target = danglingTarget(path);
    }
    const std::string folder = folderPart(target);
    std::string temporary =
        folder + cutName(target.substr(folder.size()), kTemporaryNameKeeps) + ".XXXXXX.tmp";
    // A new name gets a new file's mode under the umask; a replaced file's
    // mode is given to the new one, private until then.
    const int fd = createUniqueFile(temporary, name.exists ? 0600 : 0666);
    if (fd < 0) return errno;
    if (name.exists) ::fchmod(fd, name.file.st_mode & 07777);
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
