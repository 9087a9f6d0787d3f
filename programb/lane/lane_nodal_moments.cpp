// The greatest positive and negative moments under the lane load at every
// joint, asked for at the console after the envelope tables.
#include "programb/lane/lane_report.h"
#include "programb/lane/lane_run.h"

namespace bridge {

template <class Real>
void runLaneNodalMoments(LaneRun<Real>& run) {
    startNodalMoments(run);                                 // 1.
    scanInfluenceLines(run);                                // 2. with the extent table
    addPositiveParityPasses(run);                           // 3.
    correctPositiveForSignChanges(run);                     // 4.
    setPositiveAtBoundaries(run);                           // 5.
    addNegativeParityPasses(run);                           // 6.
    addNegativeRegionsAndKnifeEdge(run);                    // 7.
    setNegativeAtBoundaries(run);                           // 8.
    printNodalMomentTable(run.context.report, run);         // 9.
}

template void runLaneNodalMoments(LaneRun<float>&);
template void runLaneNodalMoments(LaneRun<double>&);

}  // namespace bridge
