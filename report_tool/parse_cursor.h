#pragma once
// Reading a report line by line, each step saying what it expects, so that a
// line that does not fit names itself and what should have stood there.

#include <string>
#include <string_view>
#include <vector>

#include "common/report_texts/envelope_headings.h"
#include "common/report_texts/sign_convention.h"
#include "report_tool/report_error.h"
#include "report_tool/report_lines.h"
#include "report_tool/report_model.h"
#include "report_tool/row_template.h"

namespace bridge::report {

class LineCursor {
public:
    // Reads lines[0 .. end): a stopped run's report is read up to its stop.
    LineCursor(const std::vector<ReportLine>& lines, std::size_t end) : lines_(lines), end_(end) {}

    bool atEnd() const { return pos_ >= end_; }
    std::size_t index() const { return pos_; }
    // The next line; at the end of the report it fails with `expecting`.
    const ReportLine& peek(std::string_view expecting) const;
    const ReportLine& take(std::string_view expecting);

    void expectLine(std::string_view exact, std::string_view what);
    void expectControl(PrinterControl control, std::string_view what);
    void expectBlank(std::string_view what);
    void skipBlanks();
    // The next non-blank line, when it is `exact` (nothing consumed otherwise
    // but the blanks).
    bool skipBlanksTo(std::string_view exact);
    bool nextIs(std::string_view exact) const;
    bool nextStartsWith(std::string_view prefix) const;

    std::vector<std::string> expectRow(const RowTemplate& row, std::string_view what);
    std::string expectFreeNumber(std::string_view prefix, std::string_view what);

    [[noreturn]] void fail(std::string_view expected) const;

private:
    const std::vector<ReportLine>& lines_;
    std::size_t end_;
    std::size_t pos_ = 0;
};

// Reads a whole number printed in a field (an overflow's "%" dropped).
int printedInt(const std::string& value);

// Rows of one template until a line that is not one; returns how many.
std::size_t readMatchingRows(LineCursor& cursor, const RowTemplate& row, Table& table);

// One row per joint 1 .. symmetryJoint, each starting with its joint number,
// then, for a symmetrical structure, the line that says so.
void readRowsToSymmetryJoint(LineCursor& cursor, const BridgeFacts& bridge, const RowTemplate& row, Table& table,
                             const std::string& what);

// The first line of each block: the report's reader tells the blocks apart
// by it, and each block's reader expects it first.
inline const std::string kTruckRule = atColumn(10, std::string(55, '*'));
inline const std::string& kBritishBanner = kBritishLoadingBanner.front();
inline const std::string kLaneRule = std::string(78, '*');
inline const std::string kDeadLoadRule = std::string(78, '^');
inline const std::string kExtentHeading = "     START & END OF UNIFORM LOADS FOR MAXIMUM POSITIVE MOMENT";
inline const std::string kNodalHeading = "  #### LANE LOADING:  MAXIMUM  MOMENTS (kN.m) AT NODAL POINTS ####";
inline const std::string kPrestressHeading = "                       PRESTRESSING MOMENTS(kN.m)";
inline const std::string kSettlementHeading = "                    SETTLEMENT ANALYSIS";
// Program B's messages that stand in the place of a part or end the run.
inline const std::string kPrestressRefused = "!!!!! CANNOT DO PRESTRESSING WITH HINGED MEMBERS !!!!!";
inline const std::string kSpringIgnored = "SETTLEMENT AT SPRING SUPPORT:SPRING IS IGNORED";
inline const std::string kSettlementNotASupport = "COMPONENT OF JOINT CHOSEN FOR SETTLEMENT IS NOT A SUPPORT";
inline const std::string kUnstableStructure = "STRUCTURE UNSTABLE;NO SOLUTION";

// The blocks of a report, each from its first line.
// The echo's facts go into `bridge` as they are read: a stopped run's
// report holds those before its stop.
void parseInputEcho(LineCursor& cursor, BridgeFacts& bridge, std::vector<Table>& tables);
void parseTruckSection(LineCursor& cursor, const BridgeFacts& bridge, ParsedReport& report);
void parseLaneLoading(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables);
void parseLoadExtents(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables);
void parseLaneNodalMoments(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables);
void parseSignConvention(LineCursor& cursor);
void parseDeadLoad(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables);
void parsePrestress(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables);
void parseSettlement(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables);

}  // namespace bridge::report
