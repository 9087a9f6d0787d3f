#include "common/scratch_file.h"

#include <cerrno>
#include <cstring>

#include "common/message_text.h"
#include "common/run_stop.h"

namespace bridge {

std::FILE* openScratchFile(const std::string& path, bool fresh) {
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

}  // namespace bridge
