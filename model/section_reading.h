#pragma once
// Reads and checks shared by the sections of the input data file: each
// stops the run with a message naming the file, the line, the section, the
// entry and what was expected.

#include <string>

#include "common/input_channel.h"
#include "common/numeric.h"

namespace bridge {

// A count of entries that follow: 0 or more.
Int16 readEntryCount(InputChannel& input, const std::string& what);
// A joint or member number of the entry `entry` ("joint load 2"), within low..high.
void checkNumberWithin(const InputChannel& input, const std::string& entry, const std::string& what,
                       int value, int low, int high);

}  // namespace bridge
