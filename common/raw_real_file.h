#pragma once
// A raw binary file of 4-byte IEEE single-precision reals, least significant
// byte first on every host. Each transfer moves one value at the current
// position; the position can be set to any byte (from 1).

#include <cstdio>
#include <string>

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
    void close();
    void closeAndDelete();

    void writeReal(float value);
    float readReal();
    // The next transfer starts at byte n (the first byte is 1).
    void setPosition(long byte);

private:
    // A stream switching between writing and reading must be repositioned first.
    void switchDirection(bool writing);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool writing_ = false;
};

}  // namespace bridge
