#include "common/program_start.h"

#include <cerrno>
#include <cstring>

#include <limits.h>
#include <unistd.h>

extern char** environ;

namespace bridge {

std::string executableDirectory() {
    char path[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return std::string();
    std::string executable(path, static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : executable.substr(0, slash);
}

std::string replaceProcess(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execve(path.c_str(), argv.data(), environ);
    return std::strerror(errno);
}

}  // namespace bridge
