#include "common/process_setup.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "common/exit_status.h"
#include "common/stop_signals.h"

namespace bridge {

namespace {

// Whether each standard descriptor is closed, asked in one call (poll
// marks a closed one POLLNVAL); one by one should poll fail.
void findClosedStandardDescriptors(bool closed[3]) {
    pollfd descriptors[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
    const bool polled = ::poll(descriptors, 3, 0) >= 0;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        closed[fd] = polled ? (descriptors[fd].revents & POLLNVAL) != 0
                            : ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
    }
}

// The lowest free descriptor is taken, so the closed ones fill in order.
void openClosedStandardDescriptors() {
    bool closed[3] = {};
    findClosedStandardDescriptors(closed);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (!closed[fd]) continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// Written in pieces: nothing here may throw (there may be no memory left).
void tellInternalFault(const char* what) {
    for (const char* piece : {"internal fault: ", what, "\n"}) {
        if (::write(STDERR_FILENO, piece, std::strlen(piece)) < 0) return;
    }
}

}  // namespace

void prepareProcess(std::string_view stopLead, ProcessStart start) {
    if (start == ProcessStart::fresh) {
        openClosedStandardDescriptors();
        std::signal(SIGPIPE, SIG_IGN);
    }
    catchStopSignals(stopLead);
}

int runProcess(const std::function<int()>& program, std::string_view stopLead, ProcessStart start) {
    prepareProcess(stopLead, start);
    try {
        return program();
    } catch (const std::exception& e) {
        tellInternalFault(e.what());
    } catch (...) {
        tellInternalFault("an exception of unknown type");
    }
    return kExitOtherStop;
}

}  // namespace bridge
