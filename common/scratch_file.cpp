/*
 * Opens, closes, writes and reads back the run's binary scratch files through C stdio, turning a
 * failure to open, write or read into a FileError that names the file.
 */
#include "common/scratch_file.h"

#include <cerrno>
#include <cstring>

#include "common/message_text.h"
#include "common/run_stop.h"

namespace bridge {

std::FILE* openScratchFile(const std::string& path, bool fresh) {
    // "r+b" keeps the bytes of an existing file but never creates one; "w+b" creates a missing
    // file and empties an existing one.
    std::FILE* file = fresh ? nullptr : std::fopen(path.c_str(), "r+b");
    if (file == nullptr) file = std::fopen(path.c_str(), "w+b");
    if (file == nullptr) {
        throw FileError("cannot open the scratch file " + quotedName(path) + ": " + std::strerror(errno));
    }
    return file;
}

void closeScratchFile(std::FILE*& file) {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

void writeWholeScratchFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = openScratchFile(path, true);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Taken before fclose, which may change errno.
    const int error = written ? 0 : errno;
    // The close comes first in the condition so that it runs even after a short write; buffered
    // bytes may fail only here.
    if (std::fclose(file) != 0 || !written) {
        throw FileError("cannot write the scratch file " + quotedName(path) + ": " +
                        std::strerror(error != 0 ? error : errno));
    }
}

std::string readWholeScratchFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw FileError("cannot open the scratch file " + quotedName(path) + ": " + std::strerror(errno));
    }
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    // fread returns 0 at the end and on an error alike, so the stream is asked before it is
    // closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw FileError("cannot read the scratch file " + quotedName(path));
    return bytes;
}

}  // namespace bridge
