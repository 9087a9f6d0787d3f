#pragma once
// Reads and checks shared by the sections of the input data file: each
// stops the run with a message naming the file, the line, the section, the
// entry and what was expected.

#include <string>
#include <vector>

#include "common/console.h"
#include "common/input_channel.h"
#include "common/numeric.h"
#include "model/section_labels.h"

namespace bridge {

// A count of entries that follow: 0 or more.
Int16 readEntryCount(InputChannel& input, const std::string& what);
// A joint or member number of the entry `entry` ("joint load 2"), within low..high.
void checkNumberWithin(const InputChannel& input, const std::string& entry, const std::string& what,
                       int value, int low, int high);

// A flag of the file is meant as "Y" or "N"; any other spelling ("y",
// "yes", "NO") keeps the meaning the program gives it, `taken` ("dead load
// is not analysed"), and is worth a warning on the console (the report is
// left as it is). The warning names the line of the flag just read, or is
// empty for "Y" and "N".
std::string flagSpellingWarning(const InputChannel& input, const std::string& flagName,
                                const std::string& flag, const std::string& taken);

// The warning for the label just read, `found`, when it is not taken as
// the label `expected` (model/section_labels.h); empty when it is.
std::string labelWarning(const InputChannel& input, const std::string& found, const SectionLabel& expected);
// readLabel, and a label other than `expected` adds its warning to `warnings`.
void readSectionLabel(InputChannel& input, const SectionLabel& expected, const std::string& what,
                      std::vector<std::string>& warnings, const std::string& hint = std::string());
// A label read as text (a section that takes any item in its label's
// place): one other than `expected` is a warning on the console.
void readTextLabel(InputChannel& input, const SectionLabel& expected, Console& console);

// Input left after the last section a run reads is ignored: one warning on
// the console names its first line.
void warnInputLeftUnread(InputChannel& input, Console& console);

}  // namespace bridge
