#include "model/members_file.h"

#include <cerrno>
#include <cstring>

#include "common/message_text.h"
#include "common/run_stop.h"
#include "common/scratch_file.h"

namespace bridge {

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

MembersFile::~MembersFile() { close(); }

void MembersFile::open(const std::string& path) {
    close();
    // The name is taken once the file is open: a stop deletes only a file
    // this run opened, never what stood under the name when opening failed.
    path_.clear();
    file_ = openScratchFile(path);
    path_ = path;
    records_.clear();
    unsigned char bytes[kMemberRecordBytes];
    while (std::fread(bytes, 1, kMemberRecordBytes, file_) == kMemberRecordBytes) {
        records_.push_back(decodeMemberRecord(bytes));
    }
    std::clearerr(file_);
}

void MembersFile::close() { closeScratchFile(file_); }

void MembersFile::closeAndDelete() {
    close();
    if (!path_.empty()) std::remove(path_.c_str());
}

const MemberRecord& MembersFile::read(int recordNumber) const {
    if (recordNumber < 1 || recordNumber > static_cast<int>(records_.size())) {
        throw FileError("the scratch file " + quotedName(path_.empty() ? std::string("MEMBERS") : path_) +
                        ": record " + std::to_string(recordNumber) + " has not been written");
    }
    return records_[static_cast<std::size_t>(recordNumber - 1)];
}

void MembersFile::write(int recordNumber, const MemberRecord& record) {
    if (recordNumber < 1) {
        throw FileError("the scratch file MEMBERS has no record number " + std::to_string(recordNumber));
    }
    const auto index = static_cast<std::size_t>(recordNumber - 1);
    if (records_.size() <= index) records_.resize(index + 1);
    records_[index] = record;
    if (file_ == nullptr) return;
    unsigned char bytes[kMemberRecordBytes];
    encodeMemberRecord(record, bytes);
    const long offset = static_cast<long>(index) * kMemberRecordBytes;
    if (std::fseek(file_, offset, SEEK_SET) != 0 ||
        std::fwrite(bytes, 1, kMemberRecordBytes, file_) != kMemberRecordBytes ||
        std::fflush(file_) != 0) {
        throw FileError("cannot write record " + std::to_string(recordNumber) +
                      " of the scratch file " + quotedName(path_) + ": " + std::strerror(errno));
    }
}

}  // namespace bridge
