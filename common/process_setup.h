#pragma once
// What every program does before anything else, and its last line of
// defence.
//
// Standard input, output and error that are closed at start are opened on
// /dev/null, so that no file the run opens later (the report) can become
// descriptor 1 and receive the console's lines. SIGPIPE is ignored: a
// console that goes away (a pipe whose reader ended) makes writing it fail,
// which the console takes as the end of its output (common/console.h), and
// the run goes on; the report tool reports it as a write error. The stop
// signals are caught (common/stop_signals.h), the handler's line led by
// `stopLead`.

#include <functional>
#include <string_view>

#include "common/stop_signals.h"

namespace bridge {

// How the process began: started afresh, or replacing a program of the run
// that prepared it already. Standard descriptors opened and SIGPIPE ignored
// stay so across the replacement; caught signals do not, and are caught
// again.
enum class ProcessStart { fresh, continued };

void prepareProcess(std::string_view stopLead = kRunStoppedLead, ProcessStart start = ProcessStart::fresh);

// prepareProcess(stopLead, start), then `program`, whose result is the exit
// status. The runs catch every stop themselves; an exception that still
// reaches this point is told on standard error as an internal fault, status 5.
int runProcess(const std::function<int()>& program, std::string_view stopLead = kRunStoppedLead,
               ProcessStart start = ProcessStart::fresh);

}  // namespace bridge
