#pragma once
// What a reader of the results document needs to read the design values:
// one text per kind of table, put into the document's "conventions" by
// whatever records such a table (the texts are here, once).

#include "common/run_results.h"

namespace bridge {

enum class DesignConvention {
    pointEffects,         // deadLoad, prestress and settlement pointEffects
    lanePointEnvelopes,   // laneLoading.pointEnvelopes
    combinations,         // combinations
    liveLoadDeflections,  // liveLoadDeflections
};

// conventions[key] of the document: "pointEffects", "lanePointEnvelopes",
// "combinations", "liveLoadDeflections".
void addDesignConvention(RunResults& results, DesignConvention which);

}  // namespace bridge
