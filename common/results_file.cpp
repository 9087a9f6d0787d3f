#include "common/results_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/message_text.h"
#include "common/run_stop.h"

namespace bridge {

namespace {

std::string resolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal().string() : resolved.string();
}

// A name that is a symbolic link replaces the file it points to, and the
// link stays, as for the report.
std::string throughLinks(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool namesSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    return resolvedPath(a) == resolvedPath(b);
}

ResultsFile::~ResultsFile() { discard(); }

void ResultsFile::fail(const std::string& what, int error) const {
    throw FileError(what + " the results file " + quotedName(name_) + ": " + std::strerror(error));
}

void ResultsFile::open(const std::string& path) {
    discard();
    name_ = path;
    std::string target = path;
    mode_t mode = newFileMode();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) fail("cannot create", EISDIR);
        if (!S_ISREG(existing.st_mode)) {
            throw FileError("cannot create the results file " + quotedName(path) +
                            ": it is not a file (a device or a pipe); name a file");
        }
        if (::access(path.c_str(), W_OK) != 0) fail("cannot create", errno);
        target = throughLinks(path);
        mode = existing.st_mode & 07777;
    }
    std::string temporary = target + ".XXXXXX.tmp";
    const int fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
    if (fd < 0) fail("cannot create", errno);
    ::fchmod(fd, mode);
    descriptor_ = fd;
    temporaryPath_ = temporary;
    finalPath_ = target;
}

bool ResultsFile::names(const std::string& path) const {
    return isOpen() && (namesSameFile(path, finalPath_) || namesSameFile(path, name_));
}

void ResultsFile::write(const std::string& text) {
    if (::ftruncate(descriptor_, 0) != 0) fail("cannot write", errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(descriptor_, text.data() + done, text.size() - done,
                                   static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            discard();
            fail("cannot write", error);
        }
        done += static_cast<std::size_t>(n);
    }
}

std::string ResultsFile::readBack() const {
    std::string text;
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(descriptor_, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot read back", errno);
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

std::string ResultsFile::commit() {
    if (!isOpen()) return std::string();
    const int fd = descriptor_;
    descriptor_ = -1;
    int error = ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporaryPath_.c_str());
        throw FileError("cannot write the results file " + quotedName(name_) + ": " +
                        std::strerror(error) + "; nothing was written to it");
    }
    if (::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) {
        throw FileError("cannot move the finished results onto " + quotedName(name_) + ": " +
                        std::strerror(errno) + "; they are in " + quotedName(temporaryPath_));
    }
    syncFolderOf(finalPath_);
    return "results written to " + quotedName(name_);
}

void ResultsFile::discard() {
    if (!isOpen()) return;
    ::close(descriptor_);
    descriptor_ = -1;
    ::unlink(temporaryPath_.c_str());
}

ResultsHandOver ResultsFile::handOver() {
    ResultsHandOver state;
    // A duplicate without close-on-exec outlives this program.
    state.descriptor = ::dup(descriptor_);
    if (state.descriptor < 0) fail("cannot hand on", errno);
    state.name = name_;
    state.temporaryPath = temporaryPath_;
    state.finalPath = finalPath_;
    ::close(descriptor_);
    descriptor_ = -1;
    return state;
}

void ResultsFile::adopt(const ResultsHandOver& state) {
    discard();
    ::fcntl(state.descriptor, F_SETFD, FD_CLOEXEC);
    descriptor_ = state.descriptor;
    name_ = state.name;
    temporaryPath_ = state.temporaryPath;
    finalPath_ = state.finalPath;
}

}  // namespace bridge
