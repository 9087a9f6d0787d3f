// The stage hook of the end-to-end tests' builds of the three programs
// (tests/stage_bin) and of orvald-report (report_tool_stage), linked in
// place of model/run_stage.cpp. At the stage
// named by ORVALD_TEST_STAGE it does what ORVALD_TEST_ACTION says:
//   throw          throws std::logic_error "test fault at stage NAME"
//   throw-unknown  throws an int, an exception of no standard type
//   pause          writes the stage's name and a line end to the FIFO
//                  ORVALD_TEST_REACHED, then waits for a line from the FIFO
//                  ORVALD_TEST_GO; the run goes on after that line
// so that a test reaches each stage of a run for certain, however loaded
// the machine is, with the stage's files in place.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "model/run_stage.h"

namespace bridge {

namespace {

int openFifo(const char* path, int mode) {
    for (;;) {
        const int fd = ::open(path, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

void pauseAt(const char* stage) {
    const char* reached = std::getenv("ORVALD_TEST_REACHED");
    const char* go = std::getenv("ORVALD_TEST_GO");
    if (reached == nullptr || go == nullptr) {
        throw std::logic_error("ORVALD_TEST_REACHED or ORVALD_TEST_GO is not set");
    }
    const std::string line = std::string(stage) + "\n";
    int fd = openFifo(reached, O_WRONLY);
    if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        throw std::logic_error("cannot write the test's FIFO");
    }
    ::close(fd);
    fd = openFifo(go, O_RDONLY);
    if (fd < 0) throw std::logic_error("cannot read the test's FIFO");
    char byte = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == '\n') break;
    }
    ::close(fd);
}

}  // namespace

void enterStage(const char* stage) {
    const char* wanted = std::getenv("ORVALD_TEST_STAGE");
    if (wanted == nullptr || std::strcmp(wanted, stage) != 0) return;
    const char* given = std::getenv("ORVALD_TEST_ACTION");
    const std::string action = given != nullptr ? given : "throw";
    if (action == "pause") {
        pauseAt(stage);
    } else if (action == "throw-unknown") {
        throw 42;
    } else {
        throw std::logic_error(std::string("test fault at stage ") + stage);
    }
}

}  // namespace bridge
