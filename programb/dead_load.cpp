/*
 * Carries the dead load from the input data file to the printed results. readDeadLoadSection
 * reads, checks, echoes and records the section; solveDeadLoad turns it into the load tables of an
 * engine and solves it, once for each real type the run has; runDeadLoad joins the two and prints.
 * Loads stay downward positive, as typed, until fillDeadLoadCase changes their sign. The reading
 * part solves nothing and leaves the shared displacement flag to its caller, so the input check
 * can use it too. The model must already be in kN and metres.
 */
#include "programb/dead_load.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "common/console.h"
#include "common/free_form.h"
#include "common/report_texts/program_b_templates.h"
#include "common/report_texts/report_marks.h"
#include "common/run_results.h"
#include "common/template_format.h"
#include "model/section_reading.h"
#include "programb/point_effects.h"

namespace bridge {

namespace {

const std::string kCaretRule(78, '^');

// The joint load echo fills the first two fields of its template; printing
// stops where the third field begins.
const std::string fmtDeadJointLoadShown = fmtDeadJointLoad.substr(0, fmtDeadJointLoad.rfind(' ') + 1);

// The longest member, in metres: what a load over every member, or at a
// joint, is weighed with when the results overflow.
double longestMember(const ProgramBContext& c) {
    // The maximum is kept in double, so squaring it for a uniform load does not overflow where
    // float would.
    double longest = 0.0;
    for (int m = 1; m <= c.model.memberCount; ++m) {
        longest = std::fmax(longest, static_cast<double>(c.members.read(m).length));
    }
    return longest;
}

// A member's length as the loads measure it: metres, from its joints as
// program B converted them back from feet. The conversion and the joints'
// own coordinates round, so a distance typed as the member's length may lie
// a few units of the last place of the larger coordinate beyond it: that
// much is still the end of the member.
struct MemberSpan {
    // Both are in metres; slack is the tolerance checkOnMember allows beyond either end.
    float length = 0.0f;
    float slack = 0.0f;
};

MemberSpan memberSpan(const ProgramBContext& c, int member) {
    const MemberRecord& record = c.members.read(member);
    // Rounding grows with the size of the coordinates and not with the member's length, so a short
    // member far from the origin needs more slack than the same member near it. Absolute values
    // keep this right for negative coordinates.
    const float far = std::fmax(std::fabs(c.model.jointX(record.startJoint)),
                                std::fabs(c.model.jointX(record.endJoint)));
    // FLT_EPSILON is about 1.19e-7, so a member whose farther joint lies at 100 m gets 8 x 1.19e-7
    // x 100, about 0.000095 m, or a tenth of a millimetre.
    return {record.length, 8.0f * FLT_EPSILON * far};
}

// Formats numbers for error messages only: %g gives up to six significant digits without trailing
// zeros, and its longest output for a float fits the buffer easily.
std::string real(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A distance from the member start must lie on the member: 0 .. its length.
void checkOnMember(const ProgramBContext& c, const std::string& entry, const std::string& what,
                   int member, float distance) {
    const MemberSpan span = memberSpan(c, member);
    // The test states what is accepted, so a value that is not a number fails both comparisons and
    // is refused. With a 20 m member and a slack of 0.000095 m, 20.00005 passes and 20.001 does
    // not.
    if (distance >= -span.slack && distance <= span.length + span.slack) return;
    // The message points at the last item read, so the check must follow directly on the reading
    // of the distance.
    throw InputError(c.input.messageAtLastItem(
        entry + ": expected " + what + " within 0.." + real(span.length) + " m (the length of member " +
        std::to_string(member) + "), found " + real(distance)));
}

// The banner.
void printBanner(ReportChannel& report) {
    report.writeLine();
    report.writeLine();
    report.writeLine(kCaretRule);
    report.writeLine(kBoldOn);
    report.writeLine(std::string(19, ' ') + "     BRIDGE DEAD LOAD   ");
    report.writeLine(kBoldOff);
    report.writeLine(kCaretRule);
}

// The label, the displacement flag, the uniform load on all members and the
// counts of joint and member loads.
void readLoadCounts(ProgramBContext& c, DeadLoadSection& section) {
    InputChannel& in = c.input;
    readTextLabel(in, labels::kDeadLoad, c.console);
    section.displacementFlag = in.readText("the dead load displacement flag");
    const std::string warning = flagSpellingWarning(in, "dead load displacement flag", section.displacementFlag,
                                                    "it does not suppress the displacement table");
    // An odd spelling of the flag only warns; the text is kept as read and the run goes on.
    if (!warning.empty()) c.console.warn(warning);
    section.uniformLoad = in.readReal("the uniform dead load on all members (kN/m)");
    const double longest = longestMember(c);
    // The moment from a uniform load grows with the square of the length and that from a force
    // with the length itself. Weights of L x L here and L for forces make the loads comparable: 10
    // kN/m on 20 m weighs 4000, a force of 100 kN there 2000.
    section.largestLoad.consider(in, "the uniform dead load on all members", "kN/m", section.uniformLoad,
                                 longest * longest);
    const Int16 jointLoads = readEntryCount(in, "joint loads");
    // Sized here and filled by index in readJointLoads; until then the entries hold no loads from
    // the file.
    section.jointLoads.resize(static_cast<std::size_t>(jointLoads));
    // Only the count is kept, because the type word of each member load decides later which of two
    // lists it joins.
    section.memberLoadCount = readEntryCount(in, "member loads");
    // One uniform row per member is the dead load on all members.
    if (c.model.memberCount > kLoadTableRows) {
        // Refusing here, before any member load is read, ensures that fillDeadLoadCase has a row
        // for every member.
        throw InputError(in.messageAtLastItem(
            "the dead load on all " + std::to_string(c.model.memberCount) + " members needs " +
            std::to_string(c.model.memberCount) + " rows of the uniform load table, which holds " +
            std::to_string(kLoadTableRows)));
    }
}

// Joint loads, each echoed as it is read.
void readJointLoads(ProgramBContext& c, DeadLoadSection& section) {
    // With a count of zero the file is expected to hold no joint load label either, and no heading
    // is printed.
    if (section.jointLoads.empty()) return;
    InputChannel& in = c.input;
    ReportChannel& report = c.report;
    readTextLabel(in, labels::kJointLoads, c.console);
    report.writeLine();
    report.writeLine("                          JOINT LOADS");
    report.writeLine();
    report.writeLine("                JOINT No.             FORCE");
    report.writeLine();
    for (std::size_t i = 0; i < section.jointLoads.size(); ++i) {
        DeadJointLoad& load = section.jointLoads[i];
        const std::string entry = "joint load " + std::to_string(i + 1);
        load.joint = in.readInteger("an integer joint number of " + entry);
        load.force = in.readReal("the force of " + entry + " (kN, downward positive)");
        // Only the echo is rounded; the section keeps the force as read. The line is written
        // before the joint number is checked, so a refused load still shows in the report.
        report.writeLine(formatTemplate(fmtDeadJointLoadShown,
                                        {static_cast<long>(load.joint), roundHalfEven(load.force)}));
        // Must come before the support flag and spring stiffness are looked up, since the joint
        // number serves as their index.
        checkNumberWithin(in, entry, "a joint", load.joint, 1, c.model.jointCount);
        // A rigid support takes the load itself: the beam feels none of it.
        const bool rigid = c.model.supportFlag(load.joint) != 0 && !(c.model.springStiffness(2 * load.joint - 1) > 0.0f);
        // A force on a rigid support gets weight 0, so it cannot pass for the cause of an
        // overflow. A support on a spring yields and bends the beam, so its load counts with the
        // longest member.
        section.largestLoad.consider(in, "the force of " + entry, "kN", load.force,
                                     rigid ? 0.0 : longestMember(c));
    }
}

// Member loads, by their type word in any letter case.
void readMemberLoads(ProgramBContext& c, DeadLoadSection& section) {
    // As with joint loads, a count of zero means that no label is read.
    if (section.memberLoadCount == 0) return;
    InputChannel& in = c.input;
    readTextLabel(in, labels::kMemberLoads, c.console);
    for (int i = 1; i <= section.memberLoadCount; ++i) {
        const std::string entry = "member load " + std::to_string(i);
        const Int16 member = in.readInteger("an integer member number of " + entry);
        // The number indexes the MEMBERS records further down, so it is checked before the type
        // and the values are read.
        checkNumberWithin(in, entry, "a member", member, 1, c.model.memberCount);
        const std::string typeAsRead = in.readText("the load type of " + entry + " (CONC or UNIF)");
        // Comparison uses the upper-case form, while the word as typed is kept for the error
        // message.
        const std::string type = upperCase(typeAsRead);
        if (type == "CONC") {
            // Counts the row this load would take, so the table may be filled exactly and the
            // first load beyond it is refused.
            if (static_cast<int>(section.concentratedLoads.size()) + 1 > kLoadTableRows) {
                throw InputError(in.messageAtLastItem(
                    entry + ": more concentrated loads than the " + std::to_string(kLoadTableRows) +
                    " rows of the concentrated load table"));
            }
            DeadConcentratedLoad load;
            load.member = member;
            load.load = in.readReal("the load of " + entry + " (kN, downward positive)");
            // Weighed with the length of its own member, as the load lies on that member alone.
            section.largestLoad.consider(in, "the load of " + entry, "kN", load.load,
                                         c.members.read(member).length);
            load.distance = in.readReal("the distance of " + entry + " from the member start (m)");
            checkOnMember(c, entry, "a distance from the member start", member, load.distance);
            // Stored only once its checks have passed, so the list holds no load with an unknown
            // member or a distance off its member.
            section.concentratedLoads.push_back(load);
        } else if (type == "UNIF") {
            // The uniform load table is shared: the first rows go to the dead load on all members.
            // With 5 members and 2 partial loads already stored, this one would take row 5 + 2 + 1
            // = 8.
            const int rows = c.model.memberCount + static_cast<int>(section.partialUniformLoads.size()) + 1;
            if (rows > kLoadTableRows) {
                throw InputError(in.messageAtLastItem(
                    entry + ": the uniform load table holds " + std::to_string(kLoadTableRows) +
                    " rows, " + std::to_string(c.model.memberCount) +
                    " of them the dead load on all members"));
            }
            DeadPartialUniformLoad load;
            load.member = member;
            load.intensity = in.readReal("the intensity of " + entry + " (kN/m, downward positive)");
            const double length = c.members.read(member).length;
            // The start and end are not read yet, so the load is weighed as if it covered the
            // whole member, which is the most it can cover.
            section.largestLoad.consider(in, "the intensity of " + entry, "kN/m", load.intensity,
                                         length * length);
            load.start = in.readReal("the start of " + entry + " from the member start (m)");
            checkOnMember(c, entry, "a start of the load", member, load.start);
            load.end = in.readReal("the end of " + entry + " from the member start (m)");
            // Start and end are each held to the member before they are compared with each other;
            // equal values pass, as a load of no extent.
            checkOnMember(c, entry, "an end of the load", member, load.end);
            // Taken as it stands, a load from its end back to its start would
            // act upward: the reactions would no longer balance the loads.
            if (load.start > load.end) {
                throw InputError(in.messageAtLastItem(entry + ": expected the start of the load (" +
                                                      real(load.start) + " m) at or before its end, found the end at " +
                                                      real(load.end) + " m"));
            }
            section.partialUniformLoads.push_back(load);
        } else {
            throw InputError(in.messageAtLastItem(entry + ": expected the load type CONC or UNIF, found \"" +
                                                  typeAsRead + "\""));
        }
    }
}

// Echo of the member loads.
void echoMemberLoads(ReportChannel& report, const DeadLoadSection& section) {
    // Member loads are echoed after all are read because the report lists them by type, while the
    // file may mix the types.
    if (!section.concentratedLoads.empty()) {
        report.writeLine();
        report.writeLine("CONCENTRATED LOADS:   MEMBER      LOAD      DIST. FROM START");
        report.writeLine();
        for (const DeadConcentratedLoad& load : section.concentratedLoads) {
            report.writeLine(formatTemplate(fmtDeadConcLoad,
                                            {static_cast<long>(load.member), load.load, load.distance}));
        }
        report.writeLine();
    }
    report.writeLine();
    // The line is built in pieces and stays open until endLine, so nothing else may write to the
    // report in between.
    report.write("UNIFORM MEMBER LOAD - ALL MEMBERS (K/FT)= ");
    report.write(freeForm(section.uniformLoad));
    report.endLine();
    report.writeLine();
    // Tests the count of all member loads, so with concentrated loads alone the headings below
    // still appear, without rows.
    if (section.memberLoadCount == 0) return;
    report.writeLine(" additional");
    report.writeLine(std::string("UNIFORM LOADS:   MEMBER      W(K/FT)") +
                     "  FROM START:START OF LOAD  END OF LOAD");
    report.writeLine();
    for (const DeadPartialUniformLoad& load : section.partialUniformLoads) {
        report.writeLine(formatTemplate(fmtDeadUniformLoad, {static_cast<long>(load.member),
                                                             load.intensity, load.start, load.end}));
    }
    report.writeLine();
}

// The loads of the section as read (downward positive), for a batch run's
// results; the result tables follow them in the same section.
void recordDeadLoads(RunResults* results, const DeadLoadSection& section) {
    // The input check passes null here, and so does any run that only prints its tables.
    if (results == nullptr) return;
    ResultsJson& dead = results->enter("deadLoad");
    ResultsJson& loads = dead["loads"];
    loads["signs"] = "downward positive, as read";
    loads["units"]["uniformOnAllMembers"] = "kN/m";
    loads["uniformOnAllMembers"] = section.uniformLoad;
    // Each of the three tables is written even when its list is empty, so a reader of the results
    // finds the same keys in every run.
    ResultTable joints({{"joint", ""}, {"force", "kN"}});
    for (const DeadJointLoad& load : section.jointLoads) {
        joints.add({static_cast<long>(load.joint), load.force});
    }
    loads["jointLoads"] = joints.json();
    ResultTable concentrated({{"member", ""}, {"load", "kN"}, {"distance", "m"}});
    for (const DeadConcentratedLoad& load : section.concentratedLoads) {
        concentrated.add({static_cast<long>(load.member), load.load, load.distance});
    }
    loads["concentratedLoads"] = concentrated.json();
    ResultTable partial({{"member", ""}, {"intensity", "kN/m"}, {"start", "m"}, {"end", "m"}});
    for (const DeadPartialUniformLoad& load : section.partialUniformLoads) {
        partial.add({static_cast<long>(load.member), load.intensity, load.start, load.end});
    }
    loads["partialUniformLoads"] = partial.json();
}

}  // namespace

// Reads in file order and throws InputError at the first bad entry, so the loads are recorded only
// when the whole section is good. The caller must copy displacementFlag to the shared flags before
// anything is printed.
DeadLoadSection readDeadLoadSection(ProgramBContext& c) {
    c.input.setSection("dead load");
    DeadLoadSection section;
    printBanner(c.report);
    readLoadCounts(c, section);
    readJointLoads(c, section);
    readMemberLoads(c, section);
    echoMemberLoads(c.report, section);
    recordDeadLoads(c.results, section);
    return section;
}

// Relies on the checks made while reading: members and joints exist and the rows fit the tables,
// so nothing is checked again here. Loads are negated because the engine takes upward as positive:
// 10 kN/m typed becomes -10.
template <class Real>
void fillDeadLoadCase(AnalysisEngine<Real>& engine, const BridgeModel& model,
                      const MembersFile& members, const DeadLoadSection& section) {
    LoadCase<Real>& lc = engine.loadCase;
    // Uniform loads come from the rows of the uniform load table.
    lc.uniformLoadSource = kUniformLoadTableRows;
    // Rows below are numbered on from the current counts, so without clearing, the loads would be
    // added after those of an earlier case.
    engine.clearLoadCase();
    // The dead load on every member, over its whole length.
    for (int m = 1; m <= model.memberCount; ++m) {
        // The count is raised first and then used, so rows start at 1 and member m takes row m.
        // The columns are member, intensity, start and end.
        const int row = ++lc.uniformLoadCount;
        lc.uniformLoadTable(row, 1) = static_cast<Real>(m);
        lc.uniformLoadTable(row, 2) = -static_cast<Real>(section.uniformLoad);
        lc.uniformLoadTable(row, 3) = 0;
        lc.uniformLoadTable(row, 4) = static_cast<Real>(members.read(m).length);
    }
    // A later load at the same joint replaces an earlier one.
    for (const DeadJointLoad& load : section.jointLoads) {
        // The vertical force of joint j sits at 2 x j - 1, the index readJointLoads also uses for
        // the spring: joint 3 goes to entry 5. Assignment, not addition, is what makes the later
        // load win.
        engine.loadVector(2 * load.joint - 1) = -static_cast<Real>(load.force);
    }
    // The further member loads in reading order.
    for (const DeadConcentratedLoad& load : section.concentratedLoads) {
        // The columns of this table are member, load and distance from the member start.
        const int row = ++lc.concLoadCount;
        lc.concLoadTable(row, 1) = static_cast<Real>(load.member);
        lc.concLoadTable(row, 2) = -static_cast<Real>(load.load);
        lc.concLoadTable(row, 3) = static_cast<Real>(load.distance);
    }
    for (const DeadPartialUniformLoad& load : section.partialUniformLoads) {
        // Continues after the rows of the dead load on all members: with 5 members the first
        // partial load goes to row 6.
        const int row = ++lc.uniformLoadCount;
        lc.uniformLoadTable(row, 1) = static_cast<Real>(load.member);
        lc.uniformLoadTable(row, 2) = -static_cast<Real>(load.intensity);
        lc.uniformLoadTable(row, 3) = static_cast<Real>(load.start);
        lc.uniformLoadTable(row, 4) = static_cast<Real>(load.end);
    }
}

// Refills the tables on every call, so each engine gets the loads in its own real type and does
// not depend on what it solved before.
template <class Real>
void solveDeadLoad(AnalysisEngine<Real>& engine, const BridgeModel& model,
                   const MembersFile& members, const DeadLoadSection& section) {
    fillDeadLoadCase(engine, model, members, section);
    engine.solveLoadCase();
}

// The template bodies are in this source file, so other sources can link only to the types
// instantiated here: float and double.
template void fillDeadLoadCase(AnalysisEngine<float>&, const BridgeModel&, const MembersFile&,
                               const DeadLoadSection&);
template void fillDeadLoadCase(AnalysisEngine<double>&, const BridgeModel&, const MembersFile&,
                               const DeadLoadSection&);
template void solveDeadLoad(AnalysisEngine<float>&, const BridgeModel&, const MembersFile&,
                            const DeadLoadSection&);
template void solveDeadLoad(AnalysisEngine<double>&, const BridgeModel&, const MembersFile&,
                            const DeadLoadSection&);

void runDeadLoad(ProgramBContext& c, const MetricEngines& engines) {
    c.console.writeLine();
    c.console.writeLine("Dead Load Analysis");
    c.console.writeLine();
    // Read once, outside the overflow guard, and then shared by the solves in both precisions,
    // since the input cannot be read a second time.
    const DeadLoadSection section = readDeadLoadSection(c);
    // Must be set before solving, because the printing that follows takes its displacement flags
    // from the context.
    c.flags.deadLoad = section.displacementFlag;
    stopOnOverflow(c.input, "dead load", section.largestLoad, [&] {
        // The lambda takes auto& because it is called with engines of two types: the double one
        // first, then the float one when the run has it.
        const TablesFromDouble fromDouble = solveAndPrintResults(
            c, engines, [&](auto& engine) { solveDeadLoad(engine, c.model, c.members, section); });
        // Comes after the solves, while the engines still hold the dead load case, and stays
        // inside the overflow guard. It is told whether some printed table came from double
        // precision.
        recordPointEffectsOf(c, "deadLoad", engines, fromDouble.any());
    });
}

}  // namespace bridge
