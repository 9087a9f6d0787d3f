#include "model/members_file.h"

#include <cerrno>
#include <cstring>

#include "common/run_stop.h"

namespace bridge {

namespace {

void putLittle16(unsigned char* out, Int16 value) {
    auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<unsigned char>(bits & 0xFFu);
    out[1] = static_cast<unsigned char>(bits >> 8);
}

void putLittle32(unsigned char* out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFu);
}

Int16 getLittle16(const unsigned char* in) {
    auto bits = static_cast<std::uint16_t>(in[0] | (in[1] << 8));
    return static_cast<Int16>(bits);
}

float getLittle32(const unsigned char* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

void encodeMemberRecord(const MemberRecord& record, unsigned char bytes[kMemberRecordBytes]) {
    putLittle16(bytes, record.startJoint);
    putLittle16(bytes + 2, record.endJoint);
    putLittle32(bytes + 4, record.inertia);
    putLittle32(bytes + 8, record.length);
}

MemberRecord decodeMemberRecord(const unsigned char bytes[kMemberRecordBytes]) {
    MemberRecord record;
    record.startJoint = getLittle16(bytes);
    record.endJoint = getLittle16(bytes + 2);
    record.inertia = getLittle32(bytes + 4);
    record.length = getLittle32(bytes + 8);
    return record;
}

MembersFile::~MembersFile() { close(); }

void MembersFile::open(const std::string& path) {
    close();
    path_ = path;
    file_ = std::fopen(path.c_str(), "r+b");
    if (file_ == nullptr) file_ = std::fopen(path.c_str(), "w+b");
    if (file_ == nullptr) {
        throw RunStop("cannot open the scratch file " + path + ": " + std::strerror(errno));
    }
    records_.clear();
    unsigned char bytes[kMemberRecordBytes];
    while (std::fread(bytes, 1, kMemberRecordBytes, file_) == kMemberRecordBytes) {
        records_.push_back(decodeMemberRecord(bytes));
    }
    std::clearerr(file_);
}

void MembersFile::close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void MembersFile::closeAndDelete() {
    close();
    if (!path_.empty()) std::remove(path_.c_str());
}

const MemberRecord& MembersFile::read(int recordNumber) const {
    if (recordNumber < 1 || recordNumber > static_cast<int>(records_.size())) {
        throw RunStop("scratch file " + (path_.empty() ? std::string("MEMBERS") : path_) +
                      ": record " + std::to_string(recordNumber) + " has not been written");
    }
    return records_[static_cast<std::size_t>(recordNumber - 1)];
}

void MembersFile::write(int recordNumber, const MemberRecord& record) {
    if (recordNumber < 1) {
        throw RunStop("scratch file MEMBERS: record number " + std::to_string(recordNumber));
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
        throw RunStop("cannot write record " + std::to_string(recordNumber) +
                      " of the scratch file " + path_ + ": " + std::strerror(errno));
    }
}

}  // namespace bridge
