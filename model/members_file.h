#pragma once
// The scratch file MEMBERS: one 12-byte record per member, record number =
// member number: start joint (int16), end joint (int16), inertia (float),
// length (float), little-endian on every host.
//
// Records are kept in memory and every write goes through to the file as
// well, so a load case reads its members without touching the disk while the
// file on disk always holds exactly what the program has written.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/numeric.h"

namespace bridge {

struct MemberRecord {
    Int16 startJoint = 0;
    Int16 endJoint = 0;
    float inertia = 0.0f;
    float length = 0.0f;
};

inline constexpr int kMemberRecordBytes = 12;

void encodeMemberRecord(const MemberRecord& record, unsigned char bytes[kMemberRecordBytes]);
MemberRecord decodeMemberRecord(const unsigned char bytes[kMemberRecordBytes]);

class MembersFile {
public:
    MembersFile() = default;  // memory only, no file behind it (tests, fuzzing)
    ~MembersFile();
    MembersFile(const MembersFile&) = delete;
    MembersFile& operator=(const MembersFile&) = delete;

    // Opens (or creates) the file; records already in it are kept and can be
    // read, so a file left from an earlier run is reused.
    void open(const std::string& path);
    void close();
    // Closes the file and deletes it from disk.
    void closeAndDelete();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    const MemberRecord& read(int recordNumber) const;
    void write(int recordNumber, const MemberRecord& record);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<MemberRecord> records_;
};

}  // namespace bridge
