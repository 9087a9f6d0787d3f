#include "common/scratch_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/run_stop.h"

namespace bridge {

namespace {

namespace fs = std::filesystem;

// Normal also when the working directory cannot be found.
fs::path resolved(const std::string& path) { return fs::path(resolvedPath(path)).lexically_normal(); }

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) return "the folder " + quotedName(parent.string());
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return "the working directory " + quotedName(error ? std::string(".") : here.string());
}

}  // namespace

std::string scratchFileNamed(const std::string& path) {
    if (path.empty()) return std::string();
    const fs::path target = resolved(path);
    for (const std::string& scratch : kScratchFileNames) {
        if (target == resolved(scratch)) return scratch;
    }
    return std::string();
}

std::FILE* openScratchFile(const std::string& path, bool fresh) {
    std::FILE* file = fresh ? nullptr : std::fopen(path.c_str(), "r+b");
    if (file == nullptr) file = std::fopen(path.c_str(), "w+b");
    if (file == nullptr) {
        const int error = errno;
        struct stat existing {};
        const bool exists = ::stat(path.c_str(), &existing) == 0;
        if (!exists && (error == EACCES || error == EPERM || error == EROFS)) {
            throw FileError("cannot create the scratch file " + path + ": " + folderOf(path) +
                          " is not writable (" + std::strerror(error) + ")");
        }
        throw FileError("cannot open the scratch file " + path + ": " + std::strerror(error));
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
