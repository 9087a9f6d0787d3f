#pragma once
// The scratch file MEMBERS: one 12-byte record per member, record number =
// member number: start joint (int16), end joint (int16), inertia (float),
// length (float), little-endian on every host.
//
// The records are kept in memory, where a load case reads them. The file
// takes them as whole tables: set() changes a record in memory, and
// writeTable() then writes every record in one write from the file's first
// byte, so that the file holds after each table exactly what writing the
// records one by one would have left in it. open() reads whatever the file
// already holds in one read.

#include <cstdint>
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
    // Creates the file where none is expected (a new run's folder); one that
    // is there after all is opened as by open().
    void create(const std::string& path);
    // Opens the file another program of the run wrote, which must be there,
    // and reads its first `records` records in one read: a record beyond
    // them stays in the file as it is, one short of them is missing.
    void reopen(const std::string& path, int records);
    void close();
    // Closes the file and deletes it from disk.
    void closeAndDelete();
    bool isOpen() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }

    const MemberRecord& read(int recordNumber) const;
    // Record `recordNumber` in memory; the file has it with the next writeTable().
    void set(int recordNumber, const MemberRecord& record);
    // Every record to the file, in one write from its first byte; nothing
    // when no file is open. A record beyond the table stays as it was.
    void writeTable();

private:
    int descriptor_ = -1;
    std::string path_;
    std::vector<MemberRecord> records_;
};

}  // namespace bridge
