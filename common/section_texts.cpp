/*
 * Lays JSON texts end to end in one store and finds each again by its offset and length. An empty
 * path_ selects the string in memory, any other the file, so keepIn belongs before the first add.
 * Both stores grow only at end_, through putAtEnd, and copy reads without moving it.
 */
#include "common/section_texts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/run_stop.h"

namespace bridge {

SectionTexts::~SectionTexts() {
    if (file_ >= 0) ::close(file_);
}

SectionTexts::SectionTexts(SectionTexts&& other) noexcept
    : path_(std::move(other.path_)), file_(other.file_), end_(other.end_), memory_(std::move(other.memory_)) {
    // The descriptor has one owner: without this, the destructor of the moved-from object would
    // close the file under the new one.
    other.file_ = -1;
}

SectionTexts& SectionTexts::operator=(SectionTexts&& other) noexcept {
    if (this != &other) {
        if (file_ >= 0) ::close(file_);
        path_ = std::move(other.path_);
        file_ = other.file_;
        end_ = other.end_;
        memory_ = std::move(other.memory_);
        other.file_ = -1;
    }
    return *this;
}

void SectionTexts::keepIn(const std::string& path) {
    path_ = path;
    // Without O_CREAT a missing file stays missing, and add makes it later.
    const int file = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0) return;  // made by the first text
    struct stat info {};
    if (::fstat(file, &info) != 0) {
        // Kept because close may overwrite errno.
        const int error = errno;
        ::close(file);
        throw FileError("cannot read the scratch file " + quotedName(path) + ": " + std::strerror(error));
    }
    if (file_ >= 0) ::close(file_);
    file_ = file;
    // New texts follow those already in the file, whose places stay valid.
    end_ = static_cast<std::uint64_t>(info.st_size);
}

void SectionTexts::putAtEnd(std::string_view piece) {
    if (path_.empty()) {
        memory_ += piece;
        end_ += piece.size();
        return;
    }
    if (const int error = writeAllAt(file_, piece, end_)) {
        throw FileError("cannot write the scratch file " + quotedName(path_) + ": " + std::strerror(error));
    }
    end_ += piece.size();
}

// The length is what end_ gained while `write` ran: starting at 100, pieces of 30 and 12 bytes
// give offset 100 and length 42. The flush must precede the subtraction, so that bytes still held
// by `text` are counted.
SectionTexts::Place SectionTexts::add(const std::function<void(JsonText&)>& write, int depth) {
    if (!path_.empty() && file_ < 0) {
        file_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file_ < 0) {
            throw FileError("cannot create the scratch file " + quotedName(path_) + ": " + std::strerror(errno));
        }
        end_ = 0;
    }
    Place place;
    place.offset = end_;
    JsonText text([this](std::string_view piece) { putAtEnd(piece); }, depth);
    write(text);
    text.flush();
    place.length = end_ - place.offset;
    return place;
}

void SectionTexts::copy(const Place& place, JsonText& out) const {
    if (path_.empty()) {
        out.raw(std::string_view(memory_).substr(place.offset, place.length));
        return;
    }
    char buffer[1 << 16];
    std::uint64_t done = 0;
    while (done < place.length) {
        // A text of 150000 bytes is asked for as 65536, 65536 and 18928; a shorter read only adds
        // rounds, since `done` grows by what came.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, place.length - done));
        const ssize_t n = file_ < 0 ? -1 : ::pread(file_, buffer, want, static_cast<off_t>(place.offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            throw FileError("cannot read back the scratch file " + quotedName(path_) + ": " +
                            (n < 0 && file_ >= 0 ? std::strerror(errno) : "it ends early"));
        }
        const std::string_view piece(buffer, static_cast<std::size_t>(n));
        // The first piece opens the value in `out`, and the later ones continue that same value.
        if (done == 0) {
            out.raw(piece);
        } else {
            out.append(piece);
        }
        done += static_cast<std::uint64_t>(n);
    }
}

}  // namespace bridge
