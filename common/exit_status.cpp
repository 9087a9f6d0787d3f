/*
 * Turns a caught exception into an exit status and message by testing its dynamic type.
 */
#include "common/exit_status.h"

#include <new>

namespace bridge {

StopDescription describeStop(const std::exception& caught) {
    if (const auto* stop = dynamic_cast<const RunStop*>(&caught)) {
        return {exitStatusFor(stop->cause()), stop->what(), stop->detail()};
    }
    if (dynamic_cast<const std::bad_alloc*>(&caught) != nullptr) {
        return {kExitOtherStop,
                "not enough memory: the run needs more memory than this machine can give", {}};
    }
    // Any other std::exception offers only what(), so that text joins the message and the detail
    // stays empty.
    return {kExitOtherStop, std::string("internal fault: ") + caught.what(), {}};
}

}  // namespace bridge
