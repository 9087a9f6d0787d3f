#include <cstdlib>
#include <optional>

#include "report_tool/parse_cursor.h"
#include "report_tool/report_model.h"

namespace bridge::report {

namespace {

// Program B's blocks, in the order program B prints them.
enum class Block { None, Lane, Extents, Nodal, SignConvention, DeadLoad, Prestress, Settlement };

Block programBBlockAt(const LineCursor& cursor) {
    if (cursor.nextIs(kLaneRule)) return Block::Lane;
    if (cursor.nextIs(kExtentHeading)) return Block::Extents;
    if (cursor.nextIs(kNodalHeading)) return Block::Nodal;
    if (cursor.nextIs(kSignConventionRule)) return Block::SignConvention;
    if (cursor.nextIs(kDeadLoadRule)) return Block::DeadLoad;
    if (cursor.nextIs(kPrestressHeading) || cursor.nextIs(kPrestressRefused)) return Block::Prestress;
    if (cursor.nextIs(kSettlementHeading)) return Block::Settlement;
    return Block::None;
}

const char* blockName(Block block) {
    switch (block) {
        case Block::Lane: return "the lane loading";
        case Block::Extents: return "the extents of the uniform lane load";
        case Block::Nodal: return "the lane loading moments at nodal points";
        case Block::SignConvention: return "the member end force sign convention";
        case Block::DeadLoad: return "the dead load analysis";
        case Block::Prestress: return "the prestressing moments";
        case Block::Settlement: return "the settlement analysis";
        case Block::None: break;
    }
    return "";
}

void parseProgramBBlock(Block block, LineCursor& cursor, const BridgeFacts& bridge,
                        std::vector<Table>& tables) {
    switch (block) {
        case Block::Lane: parseLaneLoading(cursor, bridge, tables); break;
        case Block::Extents: parseLoadExtents(cursor, bridge, tables); break;
        case Block::Nodal: parseLaneNodalMoments(cursor, bridge, tables); break;
        case Block::SignConvention: parseSignConvention(cursor); break;
        case Block::DeadLoad: parseDeadLoad(cursor, bridge, tables); break;
        case Block::Prestress: parsePrestress(cursor, bridge, tables); break;
        case Block::Settlement: parseSettlement(cursor, bridge, tables); break;
        case Block::None: break;
    }
}

// Which blocks may follow which: program B prints each at most once, in its
// order; the extents come only after the lane loading and are always followed
// by the nodal moments; the sign convention is printed once, right before the
// dead load, or before the settlement analysis when there is no dead load.
void checkOrder(Block previous, Block next, bool conventionSeen, const LineCursor& cursor) {
    const bool ordered = static_cast<int>(next) > static_cast<int>(previous);
    const bool extentsPlaced = next != Block::Extents || previous == Block::Lane;
    const bool nodalPlaced = (next == Block::Nodal) == (previous == Block::Extents);
    const bool conventionFirst = (next != Block::DeadLoad || previous == Block::SignConvention) &&
                                 (next != Block::Settlement || conventionSeen);
    if (!(ordered && extentsPlaced && nodalPlaced && conventionFirst)) {
        cursor.fail(std::string("the part that follows ") +
                    (previous == Block::None ? "program B's start" : blockName(previous)) + ", not " +
                    blockName(next));
    }
}

// What must follow a block at the end of the report.
void checkComplete(Block last, bool conventionSeen, bool resultsSeen, const LineCursor& cursor) {
    if (last == Block::Extents) cursor.fail("the lane loading moments at nodal points");
    if (conventionSeen && !resultsSeen) cursor.fail("the dead load or the settlement analysis");
}

std::string truckSectionExpected(const ParsedReport& report) {
    return "the section of truck " + std::to_string(report.trucks.size() + 1) + " of " +
           std::to_string(report.bridge.truckCount);
}

// What may stand where reading has got to, for the message about a line
// that is none of it.
std::string nextPartExpected(const ParsedReport& report, Block lastBlock) {
    if (report.bridge.program == ReportProgram::C) {
        return report.trucks.empty() ? "the British loading truck section" : "the end of the report after its one truck";
    }
    if (!report.programB) {
        return static_cast<int>(report.trucks.size()) < report.bridge.truckCount
                   ? truckSectionExpected(report)
                   : "program B's start (the printer lines ESC t 1 and ESC 6) after program A's part";
    }
    return std::string("a part of program B's report that may follow ") +
           (lastBlock == Block::None ? "program B's start" : blockName(lastBlock));
}

// A part of the report never ends with empty lines of its own unless its
// reader takes them: empty lines at the very end are the start of a part
// that was cut off before its first text.
void refuseEmptyLinesAtEnd(const LineCursor& cursor, const ParsedReport& report, std::size_t lastRead) {
    const std::size_t end = cursor.index();
    if (end > lastRead && report.lines[end - 1].isBlank()) {
        cursor.fail("the part that the empty lines after line " + std::to_string(lastRead) + " begin");
    }
}

void parseAfterEcho(LineCursor& cursor, ParsedReport& report) {
    const BridgeFacts& bridge = report.bridge;
    Block lastBlock = Block::None;
    bool sawSignConvention = false;
    bool sawResults = false;  // a dead load or settlement analysis
    while (true) {
        const std::size_t lastRead = cursor.index();  // lines read so far
        cursor.skipBlanks();
        if (cursor.atEnd()) {
            refuseEmptyLinesAtEnd(cursor, report, lastRead);
            break;
        }
        const ReportLine& line = cursor.peek("");
        if (line.isOnly(PrinterControl::GraphicTable) && bridge.program == ReportProgram::A &&
            !report.programB) {
            // Program B's start: ESC t 1 and ESC 6, each a line of its own.
            if (static_cast<int>(report.trucks.size()) != bridge.truckCount) cursor.fail(truckSectionExpected(report));
            cursor.take("");
            cursor.expectControl(PrinterControl::PrintableUpper, "the printer sequence ESC 6 of program B's start");
            report.programB = true;
            continue;
        }
        if (bridge.program == ReportProgram::A && !report.programB && cursor.nextIs(kTruckRule)) {
            parseTruckSection(cursor, bridge, report);
            continue;
        }
        if (bridge.program == ReportProgram::C && cursor.nextIs(kBritishBanner)) {
            if (!report.trucks.empty()) cursor.fail("the end of the report after its one truck");
            parseTruckSection(cursor, bridge, report);
            continue;
        }
        const Block block = report.programB ? programBBlockAt(cursor) : Block::None;
        if (block != Block::None) {
            checkOrder(lastBlock, block, sawSignConvention, cursor);
            parseProgramBBlock(block, cursor, bridge, report.tables);
            sawSignConvention = sawSignConvention || block == Block::SignConvention;
            sawResults = sawResults || block == Block::DeadLoad || block == Block::Settlement;
            lastBlock = block;
            continue;
        }
        // The runs' notes and warnings were passed over with the empty lines;
        // any other line is none of the programs'.
        cursor.fail(nextPartExpected(report, lastBlock));
    }
    checkComplete(lastBlock, sawSignConvention, sawResults, cursor);
    // Program A's part is followed by program B's, if only by its start.
    const bool complete = bridge.program == ReportProgram::A
                              ? static_cast<int>(report.trucks.size()) == bridge.truckCount && report.programB
                              : !report.trucks.empty();
    if (!complete) cursor.fail(nextPartExpected(report, lastBlock));
}

// The lines a run's stop ends its report with.
struct StopLines {
    std::size_t first;    // the first line (0-based) that belongs to the stop
    std::size_t message;  // the stop's message
    std::size_t last;     // the line that explains it, or the message again
};

// "RUN STOPPED: " and the message, or one of the two messages with which
// program B ends its run without those words.
bool isStopMessage(const ReportLine& line) {
    return line.controls.empty() && (line.text.rfind("RUN STOPPED: ", 0) == 0 || line.text == kUnstableStructure ||
                                     line.text == kSettlementNotASupport);
}

// A stopped run ends its report with an empty line and its stop message,
// for some causes followed by one line that explains it.
std::optional<StopLines> stopAtEnd(const std::vector<ReportLine>& lines) {
    std::optional<StopLines> stop;
    const std::size_t last = lines.size() - 1;
    if (isStopMessage(lines[last])) {
        stop = StopLines{last, last, last};
    } else if (last > 0 && !lines[last].isBlank() && isStopMessage(lines[last - 1])) {
        stop = StopLines{last - 1, last - 1, last};
    }
    if (stop && stop->first > 0 && lines[stop->first - 1].isBlank()) --stop->first;
    return stop;
}

}  // namespace

void BridgeFacts::buildSpans() {
    spans.clear();
    int first = 1;
    for (const int joint : supportJoints) {
        if (joint > first) {
            spans.push_back({first, joint});
            first = joint;
        }
    }
    if (first < jointCount) spans.push_back({first, jointCount});
}

bool BridgeFacts::isSupport(int joint) const {
    for (const int s : supportJoints) {
        if (s == joint) return true;
    }
    return false;
}

const Table* ParsedReport::find(std::string_view name) const {
    for (const Table& table : tables) {
        if (table.name == name) return &table;
    }
    return nullptr;
}

double printedNumber(const std::string& value) {
    const std::string digits = !value.empty() && value[0] == '%' ? value.substr(1) : value;
    return std::strtod(digits.c_str(), nullptr);
}

ParsedReport parseReport(std::vector<ReportLine> lines) {
    ParsedReport report;
    report.lines = std::move(lines);
    if (report.lines.empty()) throw ReportError(1, "the file is empty: not a report");
    const std::optional<StopLines> stop = stopAtEnd(report.lines);
    // A stopped run's report is read up to its stop, which may come
    // anywhere, even inside a line (the stop ends the line first).
    const std::size_t readable = stop ? stop->first : report.lines.size();
    LineCursor cursor(report.lines, readable);
    try {
        parseInputEcho(cursor, report.bridge, report.tables);
        parseAfterEcho(cursor, report);
    } catch (const ReportError& error) {
        // Reading may end at the stop, or at the last line before it (a line
        // the stop ended); a line before that which does not fit is damage.
        // A table the stop cut short is not there, but for an echo table's
        // rows, which are printed as they are read.
        if (!stop || error.lineNumber() < readable) throw;
    }
    if (stop) {
        report.stopLine = report.lines[stop->message].number;
        report.stopMessage = report.lines[stop->message].text;
        if (stop->last != stop->message) *report.stopMessage += "; " + report.lines[stop->last].text;
    }
    return report;
}

}  // namespace bridge::report
