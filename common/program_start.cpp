/*
 * Starts other programs, either by replacing the running process or by spawning one beside it and
 * waiting for its end. Both ways pass the caller's argument strings by pointer and hand on the
 * current environment. The spawning way ties a pipe to the child's standard error, reads it until
 * the last write end closes, and only then collects the exit status. While the child runs, its
 * process id is registered with the stop-signal cleanup. Failures to start come back as text
 * instead of being thrown.
 */
#include "common/program_start.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/stop_signals.h"

extern char** environ;

namespace bridge {

namespace {

// The pointers lead into the caller's strings, so `arguments` must outlive the result and stay
// unchanged; the null at the end is how exec finds the end of the list.
std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

std::string executableDirectory() {
    char path[PATH_MAX + 1];
    // readlink adds no terminating zero, so the text is built from the returned length: "/opt/run"
    // gives "/opt", and "/run" gives "/" and not an empty text.
    const ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return std::string();
    std::string executable(path, static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : executable.substr(0, slash);
}

std::string replaceProcess(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv = argumentVector(arguments);
    ::execve(path.c_str(), argv.data(), environ);
    return std::strerror(errno);
}

namespace {

// Spawns the program with its standard error on `errorEnd`; the reason it
// could not be, as an errno value, or 0.
int spawnBeside(const std::string& path, const std::vector<std::string>& arguments, int errorEnd, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The pipe is close-on-exec, but the copy dup2 makes is not, so the child keeps its standard
    // error and nothing else of the pipe.
    posix_spawn_file_actions_adddup2(&actions, errorEnd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    // The caller holds the stop signals back during the spawn, and a child inherits the mask;
    // without the empty set it would start with them blocked.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> argv = argumentVector(arguments);
    const int result = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

}  // namespace

ProgramOutcome runBesideProcess(const std::string& path, const std::vector<std::string>& arguments) {
    ProgramOutcome outcome;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        outcome.startFailure = std::strerror(errno);
        return outcome;
    }
    RemovedOnStop endedOnStop(StopCleanup::endProcess);
    pid_t pid = -1;
    int spawnError = 0;
    {
        // Started and entered with no signal between the two.
        const StopSignalsHeld untilEntered;
        spawnError = spawnBeside(path, arguments, ends[1], pid);
        if (spawnError == 0) endedOnStop.set(pid);
    }
    ::close(ends[1]);
    if (spawnError != 0) {
        ::close(ends[0]);
        outcome.startFailure = std::strerror(spawnError);
        return outcome;
    }
    char buffer[4096];
    // End of file comes only when no write end is left, which is why this process closed its own
    // first. Reading goes before waiting, since a child that fills the pipe would block and never
    // end.
    for (;;) {
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        outcome.errorText.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            outcome.startFailure = std::string("cannot wait for it: ") + std::strerror(errno);
            return outcome;
        }
    }
    // The child has been collected and its number may be given to another process, so a stop
    // signal must no longer be sent to it.
    endedOnStop.clear();
    outcome.exited = WIFEXITED(status);
    if (outcome.exited) {
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

}  // namespace bridge
