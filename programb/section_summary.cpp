/*
 * Puts the sections read from the input file into plain sentences, and adds the dead load to a
 * sketch. The describe functions build one text and pass it with a heading to summaryLines; they
 * print nothing and change neither section nor model. sketchDeadLoad fills the sketch it is given,
 * turning distances from a member's start into positions along the bridge.
 */
#include "programb/section_summary.h"

#include "common/message_text.h"
#include "common/plain_number.h"
#include "model/model_summary.h"

namespace bridge {

namespace {

std::string n(double value) { return plainNumber(value); }

// Both flags count here, so an "N" for the dead load also changes the settlement's sentence.
std::string displacementsText(const DisplacementFlags& flags) {
    return flags.showDisplacements() ? "the joint displacements are printed"
                                     : "the joint displacements are not printed (a displacement flag \"N\")";
}

}  // namespace

std::vector<std::string> describeLaneSection(const LaneSection& section) {
    return summaryLines("Lane load", "W " + n(section.uniformLoad) + " kN/m on whole spans, knife-edge load P " +
                                         n(section.knifeEdgeLoad) + " kN moved across each span in one-foot steps");
}

std::vector<std::string> describeDeadLoadSection(const DeadLoadSection& section, const DisplacementFlags& flags) {
    std::string text = n(section.uniformLoad) + " kN/m on every member";
    // Entries are listed as they stand in the section: a joint loaded twice appears twice, whereas
    // sketchDeadLoad keeps its last load.
    for (const DeadJointLoad& load : section.jointLoads) {
        text += "; joint " + std::to_string(load.joint) + " " + n(load.force) + " kN";
    }
    for (const DeadConcentratedLoad& load : section.concentratedLoads) {
        text += "; member " + std::to_string(load.member) + " " + n(load.load) + " kN at " + n(load.distance) + " m";
    }
    for (const DeadPartialUniformLoad& load : section.partialUniformLoads) {
        text += "; member " + std::to_string(load.member) + " " + n(load.intensity) + " kN/m from " + n(load.start) +
                " to " + n(load.end) + " m";
    }
    return summaryLines("Dead load", text + " (distances from the member's start); " + displacementsText(flags));
}

std::vector<std::string> describePrimaryMoments(const BridgeModel& model, const Table1<float>& primary) {
    std::string values;
    // With a symmetry joint of 5 among 9 joints, values 1 to 5 are listed and joints 6 to 9 are
    // named as mirrored. The table must hold at least symmetryJoint entries.
    for (int j = 1; j <= model.symmetryJoint; ++j) values += (j == 1 ? "" : ", ") + n(primary(j));
    std::string text = "primary moments (kN.m for a jacking force of 1000 kN) at joints 1 to " +
                       std::to_string(model.symmetryJoint) + ": " + values;
    if (model.symmetryJoint != model.jointCount) {
        text += "; mirrored to joints " + std::to_string(model.symmetryJoint + 1) + " to " +
                std::to_string(model.jointCount);
    }
    if (model.hingeCount != 0) text += "; refused: ORVALDA2 does no prestressing on a bridge with hinges";
    return summaryLines("Prestress", text);
}

std::vector<std::string> describeSettlementSection(const SettlementSection& section, const DisplacementFlags& flags) {
    std::string text = quotedItem(section.title) + ":";
    if (section.settlements.empty()) text += " no settlement";
    for (std::size_t i = 0; i < section.settlements.size(); ++i) {
        const Settlement& s = section.settlements[i];
        text += std::string(i == 0 ? " " : "; ") + "joint " + std::to_string(s.joint) + " by " + n(s.amount) + " m";
    }
    return summaryLines("Settlement", text + " (upward positive); " + displacementsText(flags));
}

// Loads are appended to the sketch's lists, which are not cleared, so a second call on one sketch
// would add them again.
void sketchDeadLoad(const BridgeModel& model, const MembersFile& members, const DeadLoadSection& section,
                    drawing::SketchModel& sketch) {
    sketch.deadLoad = true;
    sketch.uniformLoad = section.uniformLoad;
    // A later load at a joint replaces an earlier one, as the analysis takes them.
    std::vector<const DeadJointLoad*> atJoint(static_cast<std::size_t>(model.jointCount) + 1, nullptr);
    // The joint number is the index, with place 0 unused, so joint numbers must already lie within
    // 1 to jointCount. The pointers refer into section.jointLoads.
    for (const DeadJointLoad& load : section.jointLoads) atJoint[static_cast<std::size_t>(load.joint)] = &load;
    for (const DeadJointLoad* load : atJoint) {
        if (load != nullptr) sketch.pointLoads.push_back({model.jointX(load->joint), load->force});
    }
    for (const DeadConcentratedLoad& load : section.concentratedLoads) {
        // A load 3 m into a member whose start joint stands at 20 m is drawn at 23 m.
        sketch.pointLoads.push_back({model.jointX(members.read(load.member).startJoint) + load.distance, load.load});
    }
    for (const DeadPartialUniformLoad& load : section.partialUniformLoads) {
        const double start = model.jointX(members.read(load.member).startJoint);
        // Both ends are shifted alike: 2 m to 6 m on that member becomes 22 m to 26 m.
        sketch.partialLoads.push_back({start + load.start, start + load.end, load.intensity});
    }
}

}  // namespace bridge
