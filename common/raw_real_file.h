#pragma once
// A raw binary file of 4-byte IEEE single-precision reals, least significant
// byte first on every host. Each transfer moves values at the current
// position, one after the other with nothing between them; the position can
// be set to any byte (from 1). A failure of the file layer stops the run
// with a message naming the file.

#include <cstdio>
#include <string>
#include <vector>

#include "common/table.h"

namespace bridge {

class RawRealFile {
public:
    RawRealFile() = default;
    ~RawRealFile();
    RawRealFile(const RawRealFile&) = delete;
    RawRealFile& operator=(const RawRealFile&) = delete;

    // Opens the file for reading and writing; it is created when missing and
    // an existing file is overwritten from its first byte.
    void open(const std::string& path);
    // Opens the file for reading and writing, empty: created when missing,
    // emptied when it exists.
    void create(const std::string& path);
    void close();
    // Closes the file and deletes it; nothing is deleted when it was not open.
    void closeAndDelete();
    bool isOpen() const { return file_ != nullptr; }

    void writeReal(float value);
    float readReal();
    // The values 1..size() of the table, in order, as one transfer.
    void writeReals(const Table1<float>& values);
    void readReals(Table1<float>& values);
    // The next transfer starts at byte n (the first byte is 1).
    void setPosition(long byte);
    // Everything written so far reaches the file (a full disk shows here at
    // the latest).
    void flush();

private:
    // A stream switching between writing and reading must be repositioned first.
    void switchDirection(bool writing);
    [[noreturn]] void failWriting() const;
    [[noreturn]] void failReading() const;

    std::FILE* file_ = nullptr;
    std::string path_;
    bool writing_ = false;
    std::vector<unsigned char> bytes_;  // one transfer, encoded
};

}  // namespace bridge
