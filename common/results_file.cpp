/*
 * Builds a results file under a temporary name and moves it onto the requested name only in
 * commit(), so until then the name keeps what it held. The open descriptor marks a file in
 * progress: discard() and the destructor remove it, while commit() and handOver() give the
 * descriptor up first. temporaryOnStop_ follows the same life, so that a stop signal removes an
 * unfinished file.
 */
#include "common/results_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/run_stop.h"

namespace bridge {

ResultsFile::~ResultsFile() { discard(); }

void ResultsFile::fail(const std::string& what, int error) const {
    throw FileError(what + " " + naming_.file + " " + quotedName(name_) + ": " + std::strerror(error));
}

void ResultsFile::open(const std::string& path) {
    discard();
    name_ = path;
    const NameStatus name = lookAtName(path);
    if (name.exists) {
        if (S_ISDIR(name.file.st_mode)) fail("cannot create", EISDIR);
        // The final move would put a regular file in place of a device or pipe, so these are
        // refused here.
        if (!S_ISREG(name.file.st_mode)) {
            throw FileError("cannot create " + naming_.file + " " + quotedName(path) +
                            ": it is not a file (a device or a pipe); name a file");
        }
    }
    // Stop signals wait until the new file is entered in temporaryOnStop_ below; one arriving in
    // between would leave the file behind.
    const StopSignalsHeld untilEntered;
    TemporaryFile temporary;
    if (const int error = createTemporaryFile(path, name, temporary)) {
        fail("cannot create", error);
    }
    descriptor_ = temporary.descriptor;
    temporaryPath_ = temporary.path;
    finalPath_ = temporary.finalPath;
    temporaryOnStop_.set(temporaryPath_);
}

void ResultsFile::write(const std::string& text) {
    startWriting();
    append(text);
}

// Empties the file and restarts the offset together: with the old offset, the next piece would
// land after a gap of zero bytes.
void ResultsFile::startWriting() {
    if (::ftruncate(descriptor_, 0) != 0) fail("cannot write", errno);
    written_ = 0;
}

void ResultsFile::append(std::string_view piece) {
    // The error is kept in a variable because discard() makes system calls that may change errno.
    if (const int error = writeAllAt(descriptor_, piece, written_)) {
        discard();
        fail("cannot write", error);
    }
    written_ += piece.size();
}

// Reads by explicit offset, leaving the descriptor's own position alone. A short read is normal;
// only a read of 0 bytes ends the loop.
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
    // Given up before anything can throw, so that a later discard() neither closes the number
    // again nor removes the file a failed move leaves for the user.
    descriptor_ = -1;
    // The data must reach the disk before the name points to it. The first error is the one
    // reported.
    int error = ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporaryPath_.c_str());
        temporaryOnStop_.clear();
        throw FileError("cannot write " + naming_.file + " " + quotedName(name_) + ": " +
                        std::strerror(error) + "; nothing was written to it");
    }
    const int moveError = moveIntoPlace(temporaryPath_, finalPath_);
    temporaryOnStop_.clear();
    if (moveError != 0) {
        throw FileError("cannot move " + naming_.finished + " onto " + quotedName(name_) + ": " +
                        std::strerror(moveError) + "; " + naming_.heldIn + " " +
                        quotedName(temporaryPath_));
    }
    return naming_.written + " " + quotedName(name_);
}

void ResultsFile::discard() {
    if (!isOpen()) return;
    ::close(descriptor_);
    descriptor_ = -1;
    ::unlink(temporaryPath_.c_str());
    temporaryOnStop_.clear();
}

// The temporary file stays on disk for the next process, so its stop entry is cleared without
// removing it. If the duplicate fails, this object still owns the file.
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
    temporaryOnStop_.clear();
    return state;
}

// Takes over ownership, and sets close-on-exec again so that programs started later do not inherit
// the descriptor.
void ResultsFile::adopt(const ResultsHandOver& state) {
    discard();
    ::fcntl(state.descriptor, F_SETFD, FD_CLOEXEC);
    descriptor_ = state.descriptor;
    name_ = state.name;
    temporaryPath_ = state.temporaryPath;
    finalPath_ = state.finalPath;
    temporaryOnStop_.set(temporaryPath_);
}

}  // namespace bridge
