/*
 * Checks counts, numbers, flags and labels as they come from the input data file. Values the run
 * cannot go on with throw InputError; doubtful flags, labels and left-over input only give a
 * warning. Messages about an item are placed at the channel's last item, so each such check has to
 * follow its read directly, before another item is taken.
 */
#include "model/section_reading.h"

#include "common/message_text.h"

namespace bridge {

Int16 readEntryCount(InputChannel& input, const std::string& what) {
    const Int16 count = input.readInteger("an integer number of " + what);
    // 0 passes, for a section without entries; -1 stops the run.
    if (count < 0) {
        throw InputError(input.messageAtLastItem("expected a number of " + what +
                                                 " of 0 or more, found " + std::to_string(count)));
    }
    return count;
}

void checkNumberWithin(const InputChannel& input, const std::string& entry, const std::string& what,
                       int value, int low, int high) {
    // Both ends belong to the range: within 1..5 the values 1 and 5 pass, 0 and 6 throw.
    if (value < low || value > high) {
        throw InputError(input.messageAtLastItem(entry + ": expected " + what + " within " +
                                                 std::to_string(low) + ".." + std::to_string(high) +
                                                 ", found " + std::to_string(value)));
    }
}

std::string flagSpellingWarning(const InputChannel& input, const std::string& flagName,
                                const std::string& flag, const std::string& taken) {
    if (flag == "Y" || flag == "N") return std::string();
    return "WARNING: " + input.messageAtLastItem("the " + flagName + " is " + quotedItem(flag) +
                                                 ", not \"Y\" or \"N\"; " + taken);
}

std::string labelWarning(const InputChannel& input, const std::string& found, const SectionLabel& expected) {
    if (labelMatches(found, expected)) return std::string();
    return "WARNING: " + input.messageAtLastItem("the label " + quotedItem(found) + " stands where the label " +
                                                 quotedName(expected.text) + " belongs; is a section out of place?");
}

// The warning is added to the caller's list and shown by whoever holds that list, where
// readTextLabel puts its own on the console at once.
void readSectionLabel(InputChannel& input, const SectionLabel& expected, const std::string& what,
                      std::vector<std::string>& warnings, const std::string& hint) {
    const std::string found = input.readLabel(what, hint);
    const std::string warning = labelWarning(input, found, expected);
    if (!warning.empty()) warnings.push_back(warning);
}

void readTextLabel(InputChannel& input, const SectionLabel& expected, Console& console) {
    const std::string found = input.readText("a label");
    const std::string warning = labelWarning(input, found, expected);
    if (!warning.empty()) console.warn(warning);
}

void warnInputLeftUnread(InputChannel& input, Console& console) {
    const int line = input.nextItemLine();
    if (line == 0) return;
    // A console line still open is ended first, so that the warning starts on a line of its own.
    if (console.lineOpen()) console.endLine();
    console.warn("WARNING: " + input.messageAt(line, "the input goes on after the last section "
                                                          "the run reads; from here on it is ignored"));
}

}  // namespace bridge
