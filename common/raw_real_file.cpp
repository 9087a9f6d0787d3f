#include "common/raw_real_file.h"

#include "common/run_stop.h"
#include "common/scratch_file.h"

namespace bridge {

RawRealFile::~RawRealFile() { close(); }

void RawRealFile::open(const std::string& path) {
    close();
    path_ = path;
    writing_ = false;
    file_ = openScratchFile(path);
}

void RawRealFile::close() { closeScratchFile(file_); }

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
    unsigned char bytes[4];
    putLittleEndianReal(bytes, value);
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
    return getLittleEndianReal(bytes);
}

void RawRealFile::setPosition(long byte) {
    if (file_ == nullptr || byte < 1 || std::fseek(file_, byte - 1, SEEK_SET) != 0) {
        throw RunStop("cannot set the position of the scratch file " + path_ + " to byte " +
                      std::to_string(byte));
    }
}

}  // namespace bridge
