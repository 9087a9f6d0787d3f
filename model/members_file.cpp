/*
 * Holds the member table in memory and moves it to and from a file of fixed-size binary records.
 * Opening, creating or reopening drops the previous descriptor and replaces the table with what
 * the file holds, which is nothing for a newly created one. From then on lookups and changes touch
 * the memory table alone, and closing writes nothing, so a change reaches the disk only if
 * writeTable() runs before the descriptor is given up. A failed open, read or write throws
 * FileError with the system's reason.
 */
#include "model/members_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/message_text.h"
#include "common/run_stop.h"
#include "common/scratch_file.h"

namespace bridge {

// Fields go to fixed offsets 0, 2, 4 and 8 instead of being copied as a struct, so the layout does
// not depend on padding or the host's byte order. decodeMemberRecord() must use the same offsets.
void encodeMemberRecord(const MemberRecord& record, unsigned char bytes[kMemberRecordBytes]) {
    putLittleEndian16(bytes, record.startJoint);
    putLittleEndian16(bytes + 2, record.endJoint);
    putLittleEndianReal(bytes + 4, record.inertia);
    putLittleEndianReal(bytes + 8, record.length);
}

MemberRecord decodeMemberRecord(const unsigned char bytes[kMemberRecordBytes]) {
    MemberRecord record;
    record.startJoint = getLittleEndian16(bytes);
    record.endJoint = getLittleEndian16(bytes + 2);
    record.inertia = getLittleEndianReal(bytes + 4);
    record.length = getLittleEndianReal(bytes + 8);
    return record;
}

namespace {

// The reason comes from errno, so this must be reached before another system call can change it.
[[noreturn]] void failOn(const std::string& what, const std::string& path) {
    throw FileError("cannot " + what + " the scratch file " + quotedName(path) + ": " + std::strerror(errno));
}

// The whole file, read from its first byte: one read for a file whose size
// holds still, more only if it is read in parts.
std::vector<unsigned char> readWhole(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) failOn("read", path);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        // A signal came before any byte was read; done has not moved, so the same range is asked
        // for again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failOn("read", path);
        if (got == 0) break;  // shorter than it was a moment ago
        done += static_cast<std::size_t>(got);
    }
    // Cuts the buffer to the bytes that arrived, so that its zero filling is not decoded as
    // records.
    bytes.resize(done);
    return bytes;
}

}  // namespace

MembersFile::~MembersFile() { close(); }

void MembersFile::open(const std::string& path) {
    close();
    // The name is taken once the file is open: a stop deletes only a file
    // this run opened, never what stood under the name when opening failed.
    path_.clear();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) failOn("open", path);
    descriptor_ = fd;
    path_ = path;
    records_.clear();
    const std::vector<unsigned char> bytes = readWhole(descriptor_, path_);
    // The division drops an incomplete last record: 30 bytes give 2 records and the last 6 bytes
    // are ignored.
    const std::size_t count = bytes.size() / kMemberRecordBytes;
    records_.reserve(count);
    for (std::size_t r = 0; r < count; ++r) records_.push_back(decodeMemberRecord(&bytes[r * kMemberRecordBytes]));
}

void MembersFile::create(const std::string& path) {
    close();
    path_.clear();
    // O_EXCL makes the call fail when the name exists, so success means an empty file and there is
    // nothing to read.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            open(path);
            return;
        }
        failOn("open", path);
    }
    descriptor_ = fd;
    path_ = path;
    records_.clear();
}

void MembersFile::reopen(const std::string& path, int records) {
    close();
    path_.clear();
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) failOn("open", path);
    descriptor_ = fd;
    path_ = path;
    records_.clear();
    // A negative count is taken as 0: the buffer is empty, the loop does not run and the table
    // stays empty.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max(records, 0)) * kMemberRecordBytes);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failOn("read", path);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    // Counts only the whole records that arrived: with 5 asked for and 40 bytes in the file, 3 are
    // kept and read(4) throws.
    const std::size_t count = done / kMemberRecordBytes;
    records_.reserve(count);
    for (std::size_t r = 0; r < count; ++r) records_.push_back(decodeMemberRecord(&bytes[r * kMemberRecordBytes]));
}

void MembersFile::close() {
    // Makes a repeated close harmless, as when the destructor follows an explicit close().
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

void MembersFile::closeAndDelete() {
    close();
    // path_ outlives close(), so a file closed earlier is still deleted; it is empty when no file
    // was ever opened.
    if (!path_.empty()) std::remove(path_.c_str());
}

// The reference points into records_, so it must not be kept across a set() that enlarges the
// table or across another open.
const MemberRecord& MembersFile::read(int recordNumber) const {
    if (recordNumber < 1 || recordNumber > static_cast<int>(records_.size())) {
        throw FileError("the scratch file " + quotedName(path_.empty() ? std::string("MEMBERS") : path_) +
                        ": record " + std::to_string(recordNumber) + " has not been written");
    }
    return records_[static_cast<std::size_t>(recordNumber - 1)];
}

void MembersFile::set(int recordNumber, const MemberRecord& record) {
    if (recordNumber < 1) {
        throw FileError("the scratch file MEMBERS has no record number " + std::to_string(recordNumber));
    }
    const auto index = static_cast<std::size_t>(recordNumber - 1);
    // A gap is filled with zero records: set(5) on a table of 2 also creates records 3 and 4,
    // which read() then returns without complaint.
    if (records_.size() <= index) records_.resize(index + 1);
    records_[index] = record;
}

void MembersFile::writeTable() {
    if (descriptor_ < 0) return;
    std::vector<unsigned char> bytes(records_.size() * kMemberRecordBytes);
    for (std::size_t r = 0; r < records_.size(); ++r) encodeMemberRecord(records_[r], &bytes[r * kMemberRecordBytes]);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pwrite may take only part of the bytes; the next round continues at offset done.
        const ssize_t written =
            ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, so one is supplied for failOn() to report.
        if (written == 0) errno = EIO;
        if (written <= 0) failOn("write", path_);
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace bridge
