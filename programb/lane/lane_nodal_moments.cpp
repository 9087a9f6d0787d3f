// The greatest positive and negative moments under the lane load at every
// joint, asked for at the console after the envelope tables.
#include "programb/lane/lane_report.h"
#include "programb/lane/lane_run.h"

namespace bridge {

template <class Real>
void runLaneNodalMoments(LaneRun<Real>& run) {
    startNodalMoments(run);
    scanInfluenceLines(run);  // with the extent table
    addPositiveParityPasses(run);
    correctPositiveForSignChanges(run);
    setPositiveAtBoundaries(run);
    addNegativeParityPasses(run);
    addNegativeRegionsAndKnifeEdge(run);
    setNegativeAtBoundaries(run);
    printNodalMomentTable(run.context.report, run);
}

template void runLaneNodalMoments(LaneRun<float>&);
template void runLaneNodalMoments(LaneRun<double>&);

}  // namespace bridge
