#pragma once
// Starting another program, in place of this one or beside it. The program
// is found in the directory of the running executable itself, never through
// the working directory, a search path or a shell, so a run always
// continues with the program installed beside the one the engineer started.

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

// How a program run beside this one ended.
struct ProgramOutcome {
    std::string startFailure;  // why it could not be started; empty when it was
    bool exited = false;       // it ended by itself, with `status`
    int status = 0;
    int signal = 0;            // else the signal that ended it
    std::string errorText;     // what it wrote to its standard error
};

// Runs `path` with `arguments` (arguments[0] its own name) and the same
// environment, and waits for it. Its standard input is /dev/null, its
// standard output this program's, its standard error gathered for the
// caller. A stop signal that ends this program ends it first (SIGTERM). It
// starts with the signals unblocked, whatever this program holds.
ProgramOutcome runBesideProcess(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace bridge
