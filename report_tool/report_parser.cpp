#include <cstdlib>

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
    if (cursor.nextIs(kPrestressHeading)) return Block::Prestress;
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

void parseAfterEcho(LineCursor& cursor, ParsedReport& report) {
    const BridgeFacts& bridge = report.bridge;
    Block lastBlock = Block::None;
    bool sawSignConvention = false;
    bool sawResults = false;  // a dead load or settlement analysis
    while (true) {
        cursor.skipBlanks();
        if (cursor.atEnd()) break;
        const ReportLine& line = cursor.peek("");
        if (line.isOnly(PrinterControl::GraphicTable) && bridge.program == ReportProgram::A &&
            !report.programB) {
            // Program B's start: ESC t 1 and ESC 6, each a line of its own.
            if (static_cast<int>(report.trucks.size()) != bridge.truckCount) {
                cursor.fail("the section of truck " + std::to_string(report.trucks.size() + 1) + " of " +
                            std::to_string(bridge.truckCount));
            }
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
        // Other lines (notes and warnings of the run) belong to no table.
        cursor.take("");
    }
    checkComplete(lastBlock, sawSignConvention, sawResults, cursor);
    if (bridge.program == ReportProgram::A && static_cast<int>(report.trucks.size()) != bridge.truckCount) {
        cursor.fail("the section of truck " + std::to_string(report.trucks.size() + 1) + " of " +
                    std::to_string(bridge.truckCount));
    }
    if (bridge.program == ReportProgram::C && report.trucks.empty()) {
        cursor.fail("the British loading truck section");
    }
}

}  // namespace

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
    LineCursor cursor(report.lines);
    try {
        report.bridge = parseInputEcho(cursor, report.tables);
        parseAfterEcho(cursor, report);
    } catch (const RunStoppedAt& stop) {
        // Tables are kept once complete: one the stop cut short is not there.
        report.stopLine = report.lines[stop.index].number;
        report.stopMessage = report.lines[stop.index].text;
    }
    return report;
}

}  // namespace bridge::report
