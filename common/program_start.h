#pragma once
// Starting another program in place of this one. The program is found in
// the directory of the running executable itself, never through the working
// directory, a search path or a shell, so a run always continues with the
// program installed beside the one the engineer started.

#include <string>
#include <vector>

namespace bridge {

// Directory of the running executable (from /proc/self/exe), without a
// trailing slash; empty when it cannot be found.
std::string executableDirectory();

// Replaces the running process by `path` with the argument list `arguments`
// (arguments[0] is the program's own name) and the same environment. Open
// descriptors without close-on-exec are inherited. Returns only when the
// program could not be started: the reason, as text.
std::string replaceProcess(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace bridge
