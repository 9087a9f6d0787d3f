// Kept alone in its library: a test build links another definition, and
// this object must then have nothing else that would be linked in.
#include "model/run_stage.h"

namespace bridge {

void enterStage(const char* /*stage*/) {}

}  // namespace bridge
