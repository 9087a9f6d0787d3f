/*
 * Keeps single-precision reals in a scratch file through a C stream, one value or a whole table at
 * a time. Each transfer first tells switchDirection() which way it goes, because one stream and
 * one position serve both reading and writing. Tables pass through a byte buffer that is kept
 * between calls, copied whole where the host's layout matches the file's and converted value by
 * value elsewhere. A failed transfer or positioning ends in a FileError naming the path last given
 * to open() or create().
 */
#include "common/raw_real_file.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include "common/message_text.h"
#include "common/run_stop.h"
#include "common/scratch_file.h"

namespace bridge {

namespace {

constexpr std::size_t kRealBytes = 4;
// A processor that keeps its singles as 4-byte IEEE values, least
// significant byte first, holds a table of them as the file holds them: a
// record is copied whole, in place of a conversion per value.
constexpr bool kFileByteOrder = std::endian::native == std::endian::little &&
                                std::numeric_limits<float>::is_iec559 && sizeof(float) == kRealBytes;

}  // namespace

RawRealFile::~RawRealFile() { close(); }

void RawRealFile::open(const std::string& path) {
    close();
    path_ = path;
    writing_ = false;
    file_ = openScratchFile(path);
}

void RawRealFile::create(const std::string& path) {
    close();
    path_ = path;
    writing_ = false;
    file_ = openScratchFile(path, true);
}

void RawRealFile::close() { closeScratchFile(file_); }

void RawRealFile::closeAndDelete() {
    // Only a file this object had open is deleted: whatever stands under the
    // name when opening failed (a folder, say) is not the program's.
    const bool wasOpen = file_ != nullptr;
    close();
    if (wasOpen) std::remove(path_.c_str());
}

void RawRealFile::failWriting() const {
    // errno is copied before the message is built, since the string work may change it; a zero
    // means no reason is known, and none is added.
    const int error = errno;
    throw FileError("cannot write to the scratch file " + quotedName(path_) +
                  (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
}

void RawRealFile::failReading() const {
    if (file_ != nullptr && std::ferror(file_) != 0) {
        const int error = errno;
        throw FileError("cannot read from the scratch file " + quotedName(path_) + ": " + std::strerror(error));
    }
    // End of file sets no stream error, so a short read without one is told as a file that ends
    // too early.
    throw FileError("cannot read a value from the scratch file " + quotedName(path_) +
                  ": the file ends before it");
}

void RawRealFile::switchDirection(bool writing) {
    if (file_ != nullptr && writing != writing_) {
        // Leaving the writing side pushes out what is buffered: its failure
        // is a failure to write.
        errno = 0;
        // A seek by zero leaves the position where it is but meets C's rule that a stream needs a
        // positioning call between writing and reading.
        if (std::fseek(file_, 0, SEEK_CUR) != 0 && writing_) failWriting();
    }
    writing_ = writing;
}

void RawRealFile::writeReal(float value) {
    switchDirection(true);
    unsigned char bytes[kRealBytes];
    putLittleEndianReal(bytes, value);
    // Cleared so that a failure which sets no errno is not explained by the leftover of an earlier
    // call.
    errno = 0;
    if (file_ == nullptr || std::fwrite(bytes, 1, kRealBytes, file_) != kRealBytes) failWriting();
}

float RawRealFile::readReal() {
    switchDirection(false);
    unsigned char bytes[kRealBytes];
    errno = 0;
    if (file_ == nullptr || std::fread(bytes, 1, kRealBytes, file_) != kRealBytes) failReading();
    return getLittleEndianReal(bytes);
}

void RawRealFile::writeReals(const Table1<float>& values) {
    switchDirection(true);
    const std::size_t count = static_cast<std::size_t>(values.size());
    // Three values need 12 bytes; a later, smaller table reuses the memory already held.
    bytes_.resize(count * kRealBytes);
    // An empty table has no value(1) to take the address of; the write below then moves zero bytes
    // and succeeds.
    if (count > 0) {
        const TableView<const float> value = values.all();
        if constexpr (kFileByteOrder) {
            std::memcpy(bytes_.data(), &value(1), bytes_.size());
        } else {
            // The table counts from 1 and the buffer from 0: value 3 goes to bytes 8 to 11.
            for (int i = 1; i <= values.size(); ++i) {
                putLittleEndianReal(&bytes_[static_cast<std::size_t>(i - 1) * kRealBytes], value(i));
            }
        }
    }
    errno = 0;
    if (file_ == nullptr || std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) {
        failWriting();
    }
}

// The table's present size sets how many values are read. They land in the buffer first, so a read
// that fails leaves the table as it was.
void RawRealFile::readReals(Table1<float>& values) {
    switchDirection(false);
    const std::size_t count = static_cast<std::size_t>(values.size());
    bytes_.resize(count * kRealBytes);
    errno = 0;
    if (file_ == nullptr || std::fread(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) {
        failReading();
    }
    if (count == 0) return;
    const TableView<float> value = values.all();
    if constexpr (kFileByteOrder) {
        std::memcpy(&value(1), bytes_.data(), bytes_.size());
    } else {
        for (int i = 1; i <= values.size(); ++i) {
            value(i) = getLittleEndianReal(&bytes_[static_cast<std::size_t>(i - 1) * kRealBytes]);
        }
    }
}

void RawRealFile::setPosition(long byte) {
    // Flushing first lets a full disk be told as a failure to write and not as a bad position. It
    // is done only after writing, as C leaves fflush undefined on a stream last used for input.
    if (file_ != nullptr && writing_) flush();
    // Positions count from 1 and fseek from 0: the second real of a file starts at byte 5, which
    // is offset 4.
    if (file_ == nullptr || byte < 1 || std::fseek(file_, byte - 1, SEEK_SET) != 0) {
        throw FileError("cannot set the position of the scratch file " + quotedName(path_) + " to byte " +
                      std::to_string(byte));
    }
}

void RawRealFile::flush() {
    errno = 0;
    if (file_ != nullptr && std::fflush(file_) != 0) failWriting();
}

}  // namespace bridge
