/*
 * Turns the bridge sections of the input data file into a BridgeModel and its member records,
 * echoing them to the report on the way. readBridgeModel runs the steps in the order of the file,
 * passing one ModelReading that holds the input, report, model, members and gathered warnings. The
 * order is binding: tables are sized from checked counts, member inertias need the mirrored nodal
 * values, and spans need the support flags. Values are echoed in the file's units and stored in
 * the program's. A failed check ends the reading at once, with the model only partly filled.
 */
#include "model/input_reader.h"

#include <cstdio>

#include "model/input_echo.h"
#include "model/model_checks.h"
#include "model/section_reading.h"

namespace bridge {

namespace {

// One analysis flag; a spelling other than "Y" or "N" is worth a warning.
std::string readAnalysisFlag(InputChannel& input, const std::string& analysis, const SectionLabel& label,
                             std::vector<std::string>& warnings) {
    readSectionLabel(input, label, "the label of the " + analysis + " flag", warnings);
    const std::string flag = input.readText("the " + analysis + " flag");
    // An empty text means that the spelling is accepted. The flag is returned as read in either
    // case, so a warning does not alter it.
    const std::string warning =
        flagSpellingWarning(input, analysis + " flag", flag, analysis + " is not analysed");
    if (!warning.empty()) warnings.push_back(warning);
    return flag;
}

// The lane, dead load, prestressing and settlement flags.
void readAnalysisFlags(InputChannel& input, BridgeModel& model, std::vector<std::string>& warnings) {
    // The four flags have no order of their own to be recognised by; they must be read in the
    // order in which they stand in the file.
    input.setSection("analysis flags");
    model.laneFlag = readAnalysisFlag(input, "lane loading", labels::kLaneLoadingFlag, warnings);
    model.deadLoadFlag = readAnalysisFlag(input, "dead load", labels::kDeadLoadFlag, warnings);
    model.prestressFlag = readAnalysisFlag(input, "prestressing", labels::kPrestressingFlag, warnings);
    model.settlementFlag = readAnalysisFlag(input, "settlement", labels::kSettlementFlag, warnings);
}

// Sections 1 to 9: titles, counts, symmetry, analysis flags, intermediate
// points; a file without a truck count has one truck, without flags none set.
CountLines readHeaderSections(InputChannel& input, const InputLayout& layout, BridgeModel& model,
                              std::vector<std::string>& consoleWarnings) {
    // The header is read whole before checkCounts looks at it, so the line numbers are kept here
    // for its messages.
    CountLines lines;
    input.setSection("title lines");
    model.titleLine1 = input.readLine("the first title line");
    model.titleLine2 = input.readLine("the second title line");
    input.setSection("counts");
    model.jointCount = input.readInteger("an integer joint count");
    // Must follow the read directly: the next item read would move the last item's line on.
    lines.counts = input.lastItemLine();
    model.hingeCount = input.readInteger("an integer number of hinged members");
    model.supportCount = input.readInteger("an integer number of supports");
    model.springCount = input.readInteger("an integer number of spring supports");
    if (layout.truckCountInFile) {
        model.truckCount = input.readInteger("an integer number of truck loads");
    } else {
        model.truckCount = 1;
    }
    input.setSection("symmetry");
    // A number found where the label belongs suggests one count too many. The hint gives the
    // number read so far: four, or five with the truck count.
    readSectionLabel(input, labels::kSymmetryJoint, "the label of the symmetry joint", consoleWarnings,
                     layout.truckCountInFile ? "are there more than five counts?"
                                             : "are there more than four counts?");
    model.symmetryJoint = input.readInteger("an integer symmetry joint");
    lines.symmetry = input.lastItemLine();
    if (layout.analysisFlags) readAnalysisFlags(input, model, consoleWarnings);
    input.setSection("intermediate points");
    readSectionLabel(input, labels::kIntermediatePoints, "the label of the number of intermediate points",
                     consoleWarnings);
    model.intermediatePoints = input.readInteger("an integer number of intermediate points");
    lines.intermediatePoints = input.lastItemLine();
    return lines;
}

// The model tables, all elements 0.
void createModelTables(BridgeModel& model) {
    // Needs the counts checked and dofCount set. springStiffness is sized by degree of freedom,
    // the hinge tables by hinge and the rest by joint. The zeros carry meaning: a joint that no
    // later line names stays unsupported and without a spring.
    model.jointX.resize(model.jointCount);
    model.nodalInertia.resize(model.jointCount);
    model.supportFlag.resize(model.jointCount);
    model.springFlag.resize(model.jointCount);
    model.springStiffness.resize(model.dofCount);
    model.hingeMember.resize(model.hingeCount);
    model.hingeRatio.resize(model.hingeCount);
}

// A number where a section's label belongs: the section before it held
// more lines than its count.
std::string tooFewHint(const std::string& what, int count) {
    // With "hinges" and 2 this reads: are there more hinges than the count 2?
    return "are there more " + what + " than the count " + std::to_string(count) + "?";
}

// The engine makes a spring only of a positive constant; any other leaves a
// supported joint rigid and an unsupported one free.
std::string springNotPositive(const BridgeModel& model, int joint, float constant) {
    char value[32];
    std::snprintf(value, sizeof value, "%g", static_cast<double>(constant));
    // The supports section is read before the springs, so the joint's flag is already final here.
    const std::string taken = model.supportFlag(joint) != 0
                                  ? "THE JOINT IS TAKEN AS A RIGID SUPPORT"
                                  : "THE SPRING IS IGNORED AND THE JOINT IS NOT SUPPORTED";
    // The text must begin with exactly "WARNING: ", because readCheckedModel cuts off those nine
    // characters before it adds the line's position.
    return "WARNING: SPRING CONSTANT " + std::string(value) + " kN/m AT JOINT " +
           std::to_string(joint) + " IS NOT POSITIVE; " + taken;
}

// Coordinate lines, each echoed and applied as it is read.
void readCoordinates(ModelReading& r) {
    r.input.setSection("joint coordinates");
    readSectionLabel(r.input, labels::kCoordinateLines, "the label of the joint coordinates section",
                     r.consoleWarnings);
    const Int16 lineCount = readEntryCount(r.input, "coordinate lines");
    // Kept in the model for two later uses: the hint at the modulus label and the choice whether
    // the joint table is printed.
    r.model.coordinateLineCount = lineCount;
    echoCoordinateHeadings(r.report);
    for (int line = 1; line <= lineCount; ++line) {
        const Int16 count = r.input.readInteger("an integer number of generated joints");
        const Int16 firstJoint = r.input.readInteger("an integer first joint");
        const float x = r.input.readReal("the x coordinate of the first joint (m)");
        const float dx = r.input.readReal("the joint spacing dx (m)");
        echoCoordinateLine(r.report, r.results, count, firstJoint, x, dx);
        // Has to come before the generation, which takes its table positions from the line's
        // numbers without testing them.
        checkCoordinateLine(r.input, r.model, count, firstJoint);
        generateCoordinates(r.model, count, firstJoint, x, dx);
        // This check needs the joints already generated, as it looks at the coordinates in the
        // model and is not given x and dx.
        checkCoordinatesInRange(r.input, r.model, count, firstJoint, r.style.units);
    }
    echoCoordinateEnd(r.report);
}

// Coordinates in the program's length unit.
void convertCoordinates(BridgeModel& model, const ModelUnits& units) {
    // Up to here the coordinates are in metres. This may run only once, since a second pass would
    // apply the factor again.
    for (int j = 1; j <= model.jointCount; ++j) {
        model.jointX(j) = model.jointX(j) * units.lengthPerMetre;
    }
    // Taken after the conversion, so it is in the program's length unit; it is the distance from
    // the first joint to the last.
    model.totalLength = model.jointX(model.jointCount) - model.jointX(1);
}

// Modulus of elasticity, echoed in MPa, stored in the program's units.
void readModulus(ModelReading& r) {
    r.input.setSection("modulus of elasticity");
    readSectionLabel(r.input, labels::kModulus, "the label of the modulus of elasticity section",
                     r.consoleWarnings, tooFewHint("coordinate lines", r.model.coordinateLineCount));
    const float modulus = r.input.readReal("the modulus of elasticity (MPa)");
    echoModulus(r.report, r.results, modulus, r.style.echo);
    // The check gets the value in MPa as read, together with the units; the model receives it only
    // once it has passed.
    checkModulus(r.input, modulus, r.style.units);
    r.model.elasticModulus = modulus * r.style.units.modulusPerMpa;
}

// Nodal inertia groups, echoed in m^4, stored in the program's units.
void readInertiaGroups(ModelReading& r) {
    r.input.setSection("nodal inertia");
    readSectionLabel(r.input, labels::kInertiaGroups, "the label of the nodal inertia section",
                     r.consoleWarnings, "is there more than one modulus of elasticity?");
    const Int16 groupCount = readEntryCount(r.input, "inertia groups");
    r.model.inertiaGroupCount = groupCount;
    echoInertiaHeadings(r.report);
    for (int group = 1; group <= groupCount; ++group) {
        const Int16 first = r.input.readInteger("an integer first joint of the group");
        const Int16 last = r.input.readInteger("an integer last joint of the group");
        const float inertia = r.input.readReal("the moment of inertia (m^4)");
        echoInertiaGroup(r.report, r.results, first, last, inertia, r.style.echo);
        checkInertiaGroup(r.input, r.model, first, last, inertia, r.style.units);
        // The group is echoed and checked in m^4 and converted once for all its joints; both end
        // joints belong to the group, so 3 to 5 sets three joints.
        const float stored = inertia * r.style.units.inertiaPerM4;
        for (int j = first; j <= last; ++j) r.model.nodalInertia(j) = stored;
    }
}

// A symmetrical structure gives the left half's inertias only.
void mirrorInertias(BridgeModel& model) {
    // With 5 joints and symmetry joint 3, joint 1 is copied to 5 and joint 2 to 4, while joint 3
    // is its own mirror image. Must run before the member records are written, as they average
    // neighbouring joints.
    if (model.symmetryJoint == model.jointCount) return;
    for (int i = 1; i <= model.symmetryJoint - 1; ++i) {
        model.nodalInertia(model.jointCount - i + 1) = model.nodalInertia(i);
    }
}

// Flexural hinges.
void readHinges(ModelReading& r) {
    // With a count of 0 the file has neither label nor lines for this section, so trying to read
    // the label would take the one of the supports.
    if (r.model.hingeCount == 0) return;
    r.input.setSection("flexural hinges");
    readSectionLabel(r.input, labels::kHinges, "the label of the flexural hinges section", r.consoleWarnings,
                     tooFewHint("inertia groups", r.model.inertiaGroupCount));
    echoHingeHeadings(r.report);
    for (int i = 1; i <= r.model.hingeCount; ++i) {
        const Int16 member = r.input.readInteger("an integer hinged member number");
        const float ratio = r.input.readReal("the hinge ratio (distance from member start / length)");
        echoHinge(r.report, r.results, member, ratio);
        checkHinge(r.input, r.model, i, member, ratio);
        // The hinge enters the tables only after its check, at the position it has in the file;
        // member and ratio share the index i.
        r.model.hingeMember(i) = member;
        r.model.hingeRatio(i) = ratio;
    }
}

// Supported joints.
void readSupports(ModelReading& r) {
    r.input.setSection("supports");
    // The section before this one depends on the file: without hinges it is the inertia groups, so
    // the hint must name those instead.
    const std::string hint = r.model.hingeCount > 0
                                 ? tooFewHint("hinges", r.model.hingeCount)
                                 : tooFewHint("inertia groups", r.model.inertiaGroupCount);
    readSectionLabel(r.input, labels::kSupports, "the label of the supports section", r.consoleWarnings, hint);
    for (int i = 1; i <= r.model.supportCount; ++i) {
        const Int16 joint = r.input.readInteger("an integer support joint number");
        // The joint number is used as an index on the next line, so it has to be checked first.
        checkSupportJoint(r.input, r.model, joint);
        r.model.supportFlag(joint) = 1;
    }
}

// Spring supports, constants stored in the program's units.
void readSprings(ModelReading& r) {
    if (r.model.springCount == 0) return;
    r.input.setSection("spring supports");
    readSectionLabel(r.input, labels::kSprings, "the label of the spring supports section",
                     r.consoleWarnings, tooFewHint("supports", r.model.supportCount));
    for (int i = 1; i <= r.model.springCount; ++i) {
        const Int16 joint = r.input.readInteger("an integer spring support joint number");
        const float constant = r.input.readReal("the spring constant (kN/m)");
        checkSpringJoint(r.input, r.model, joint);
        // Joint j takes place 2j - 1, the first of its two: joint 4 goes to 7. A force per metre
        // becomes a force per program length unit by division, where coordinates are multiplied.
        r.model.springStiffness(2 * joint - 1) = constant / r.style.units.lengthPerMetre;
        r.model.springFlag(joint) = 1;
        // Written as a negation so that a value that is not a number is caught as well as zero and
        // negative ones. The constant and flag are already stored, which lets the support table
        // show them.
        if (!(constant > 0.0f)) {
            r.warnings.push_back(springNotPositive(r.model, joint, constant));
            // Added together with the warning, so that both lists keep the same length and order.
            r.warningLines.push_back(r.input.lastItemLine());
        }
    }
}

// The warnings stand under the support table, which shows the constants.
void writeWarnings(ModelReading& r) {
    // Only the spring warnings are written here; those about labels and flags are held apart in
    // consoleWarnings.
    for (const std::string& warning : r.warnings) r.report.writeLine(warning);
}

}  // namespace

// Four joints from joint 3 with x = 10 and dx = 2.5 put joints 3 to 6 at 10, 12.5, 15 and 17.5; a
// count of 1 puts joint 3 at 12.5.
void generateCoordinates(BridgeModel& model, int count, int firstJoint, float x, float dx) {
    // A single-joint line places its joint one spacing beyond x; a count
    // below 1 leaves it at x.
    model.jointX(firstJoint) = x;
    if (count == 1) {
        model.jointX(firstJoint) = x + dx;
        return;
    }
    for (int k = 1; k <= count - 1; ++k) {
        // Each joint is reckoned from x, not from the joint before it, so rounding errors do not
        // add up along the line.
        model.jointX(firstJoint + k) = x + static_cast<float>(k) * dx;
    }
}

// Member m joins joints m and m + 1 and takes the mean of their inertias: 0.2 and 0.4 give 0.3.
// The length stays 0 until completeMemberRecords fills it in.
void writeMemberRecords(const BridgeModel& model, MembersFile& members) {
    for (int m = 1; m <= model.memberCount; ++m) {
        MemberRecord record;
        record.startJoint = static_cast<Int16>(m);
        record.endJoint = static_cast<Int16>(m + 1);
        record.inertia = (model.nodalInertia(m) + model.nodalInertia(m + 1)) / 2.0f;
        record.length = 0.0f;
        members.set(m, record);
    }
    members.writeTable();
}

// Every joint counts once and a support between the ends once more: 5 joints with supports at 1, 3
// and 5 give 3 + 5 - 1 - 1 = 6. This relies on supportCount being the number of joints flagged.
Int16 shearPointCountOf(const BridgeModel& model) {
    const bool firstSupported = model.supportFlag(1) != 0;
    const bool lastSupported = model.supportFlag(model.jointCount) != 0;
    return static_cast<Int16>(model.supportCount + model.jointCount - (firstSupported ? 1 : 0) -
                              (lastSupported ? 1 : 0));
}

// Divides the bridge at its supports, an unsupported end adding a span of its own. With 5 joints
// and supports at 2 and 4 there are 2 - 1 + 1 + 1 = 3 spans: 1 to 2, 2 to 4 and 4 to 5.
void buildSpanTable(BridgeModel& model) {
    const int last = model.jointCount;
    const bool firstSupported = model.supportFlag(1) != 0;
    const bool lastSupported = model.supportFlag(last) != 0;
    model.shearPointCount = shearPointCountOf(model);
    model.spanCount = static_cast<Int16>(model.supportCount - 1 + (firstSupported ? 0 : 1) +
                                         (lastSupported ? 0 : 1));
    model.spanJoints.resize(model.spanCount, 2);
    // Without a span the table has no first row to write to.
    if (model.spanCount < 1) return;
    model.spanJoints(1, 1) = 1;
    // Joint 1 begins the first span whether it is supported or not, so the search for the span's
    // end starts at joint 2.
    int searchStart = 2;
    for (int span = 1; span <= model.spanCount; ++span) {
        int joint = searchStart;
        while (joint <= last && model.supportFlag(joint) == 0) ++joint;
        if (joint > last) {
            // The last span of a bridge whose last joint is not a support.
            model.spanJoints(span, 2) = static_cast<Int16>(last);
            continue;
        }
        model.spanJoints(span, 2) = static_cast<Int16>(joint);
        // A support ends one span and begins the next; the last span has no row after it.
        if (span < model.spanCount) model.spanJoints(span + 1, 1) = static_cast<Int16>(joint);
        searchStart = joint + 1;
    }
}

// Needs the converted coordinates. The record is read, given its length and put back, so its
// joints and inertia stay as writeMemberRecords set them.
void completeMemberRecords(const BridgeModel& model, MembersFile& members) {
    for (int m = 1; m <= model.memberCount; ++m) {
        MemberRecord record = members.read(m);
        // Joints out of order give a length of zero or below, which is stored as it is;
        // checkMemberLengths looks at the lengths at the end of the reading.
        record.length = model.jointX(record.endJoint) - model.jointX(record.startJoint);
        members.set(m, record);
    }
    members.writeTable();
}

void readBridgeModel(ModelReading& r) {
    BridgeModel& model = r.model;
    const CountLines lines = readHeaderSections(r.input, r.style.layout, model, r.consoleWarnings);
    // Written before the counts are checked, so a report that ends in a refusal of the counts
    // still shows them.
    echoHeading(r.report, model, r.inputFileName, r.date, r.style.echo);
    checkCounts(r.input, model, lines);
    // Supplies the dofCount and memberCount used from here on; the tables on the next line cannot
    // be sized before it.
    setDerivedCounts(model);
    createModelTables(model);
    readCoordinates(r);
    convertCoordinates(model, r.style.units);
    readModulus(r);
    readInertiaGroups(r);
    mirrorInertias(model);
    writeMemberRecords(model, r.members);
    readHinges(r);
    readSupports(r);
    readSprings(r);
    // Waits for both the supports and the springs, because the table shows the two together.
    echoSupports(r.report, model, r.style);
    writeWarnings(r);
    // Possible only now that both sections are read; since the table is already written, a stop
    // here leaves the supports visible in the report.
    checkSpringsAreSupports(r.input, model);
    buildSpanTable(model);
    completeMemberRecords(model, r.members);
    echoModelTables(r.report, model, r.members, r.style);
    // Comes after the tables, so that a stop over a length leaves the joint coordinates and beam
    // data, where the style prints them, in the report.
    checkMemberLengths(r.input, model, r.members, r.style.units);
}

}  // namespace bridge
