#include "common/raw_real_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/run_stop.h"

namespace bridge {

RawRealFile::~RawRealFile() { close(); }

void RawRealFile::open(const std::string& path) {
    close();
    path_ = path;
    writing_ = false;
    file_ = std::fopen(path.c_str(), "r+b");
    if (file_ == nullptr) file_ = std::fopen(path.c_str(), "w+b");
    if (file_ == nullptr) {
        throw RunStop("cannot open the scratch file " + path + ": " + std::strerror(errno));
    }
}

void RawRealFile::close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void RawRealFile::closeAndDelete() {
    close();
    if (!path_.empty()) std::remove(path_.c_str());
}

void RawRealFile::switchDirection(bool writing) {
    if (file_ != nullptr && writing != writing_) std::fseek(file_, 0, SEEK_CUR);
    writing_ = writing;
}

void RawRealFile::writeReal(float value) {
    switchDirection(true);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFu);
    if (file_ == nullptr || std::fwrite(bytes, 1, 4, file_) != 4) {
        throw RunStop("cannot write to the scratch file " + path_);
    }
}

float RawRealFile::readReal() {
    switchDirection(false);
    unsigned char bytes[4];
    if (file_ == nullptr || std::fread(bytes, 1, 4, file_) != 4) {
        throw RunStop("cannot read a value from the scratch file " + path_);
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void RawRealFile::setPosition(long byte) {
    if (file_ == nullptr || byte < 1 || std::fseek(file_, byte - 1, SEEK_SET) != 0) {
        throw RunStop("cannot set the position of the scratch file " + path_ + " to byte " +
                      std::to_string(byte));
    }
}

}  // namespace bridge
