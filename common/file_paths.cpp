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

std::string throughLinks(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The folder entry of a renamed file reaches the disk only with its folder.
void syncFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string resolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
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
    std::string target = path;
    mode_t mode = newFileMode();
    if (existing != nullptr) {
        // A file the user may not write keeps its protection.
        if (::access(path.c_str(), W_OK) != 0) return errno;
        target = throughLinks(path);
        mode = existing->st_mode & 07777;
    }
    std::string temporary = target + ".XXXXXX.tmp";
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

}  // namespace bridge
