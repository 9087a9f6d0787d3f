/*
 * Picks out the load with the largest effect while the input is read, and words the stop message
 * that names it when an analysis overflows.
 */
#include "common/result_range.h"

#include <cstdio>

namespace bridge {

namespace {

std::string real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Call it right after the item is read, because the line and section come from the input's present
// state. A read of -20 with reach 3 gives 60 and replaces an effect of 50; an equal or NaN effect
// changes nothing.
void LargestLoad::consider(const InputChannel& input, const std::string& item, const std::string& itemUnit,
                           float read, double reach) {
    const double itsEffect = std::fabs(static_cast<double>(read)) * reach;
    if (!(itsEffect > effect)) return;
    effect = itsEffect;
    what = item;
    unit = itemUnit;
    value = read;
    line = input.lastItemLine();
    section = input.section();
}

ResultsOverflow::ResultsOverflow(const InputChannel& input, const std::string& analysis,
                                 const LargestLoad& load)
    : InputError(load.line == 0
                     ? input.messageAboutFile("the " + analysis + " results exceed " + real(FLT_MAX) +
                                              ", the largest real the report can print")
                     : input.messageAt(load.line, load.section,
                                       "the " + analysis + " results exceed " + real(FLT_MAX) +
                                           ", the largest real the report can print: its largest load, " +
                                           load.what + " of " + real(load.value) + " " + load.unit +
                                           ", is too large for this beam")) {}

}  // namespace bridge
