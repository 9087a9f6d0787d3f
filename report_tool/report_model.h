#pragma once
// What the tool reads out of a report: the facts of the bridge that the
// input echo states, and every table, each with its columns (name and unit)
// and its rows of values exactly as printed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report_tool/report_lines.h"

namespace bridge::report {

struct Column {
    std::string name;
    std::string unit;  // empty for counts and marks
};

struct Table {
    Table(std::string name_, std::string title_, std::vector<Column> columns_, std::size_t headingLine_,
          std::size_t firstRowLine_)
        : name(std::move(name_)), title(std::move(title_)), columns(std::move(columns_)),
          headingLine(headingLine_), firstRowLine(firstRowLine_) {}

    std::string name;   // file name stem: "truck1_moments"
    std::string title;  // the table's heading as printed
    std::vector<Column> columns;
    // Lines (0-based) from the first line of the heading to the first row, to
    // be kept on one page.
    std::size_t headingLine = 0;
    std::size_t firstRowLine = 0;
    std::vector<std::vector<std::string>> rows;
    // The words of the banner of the part it belongs to; empty: told by its
    // name, as in a program's report ("truck2_moments" is truck 2's).
    std::string part;
    // Its last row's line where the reader knows it (a design report's);
    // else the outline finds it from the last row's values.
    std::optional<std::size_t> lastRowLine;
};

// Which program wrote the report's first part: program A (trucks, then
// program B's analyses) or program C (British loading, metres).
enum class ReportProgram { A, C };

struct BridgeFacts {
    ReportProgram program = ReportProgram::A;
    std::string title;  // the first title line: the page's and the PDF's title
    std::string subtitle;   // the second title line
    std::string inputFile;  // the input data file's name, as the heading prints it
    int jointCount = 0;
    int hingeCount = 0;
    int springCount = 0;
    int truckCount = 0;  // program A only
    int symmetryJoint = 0;
    int intermediatePoints = 0;
    std::vector<int> supportJoints;  // from the support table, in joint order
    std::vector<double> jointX;      // m, by joint from 0; empty when not printed
    struct Span {
        int firstJoint;
        int lastJoint;
    };
    std::vector<Span> spans;

    int memberCount() const { return jointCount - 1; }
    bool isSupport(int joint) const;
    // Spans run from support to support; an overhang at either end is a span.
    void buildSpans();
};

struct TruckSection {
    int ordinal = 0;
    std::string name;
    std::string direction;  // "LR" or "RL"
};

// Where a report's tables come from: a report's printed lines; a results
// file (no lines, every value at the full precision it was written with);
// a design report (lines of plain text, its tables for the pages only).
enum class ReportSource { Report, Results, DesignReport };

struct ParsedReport {
    ReportSource source = ReportSource::Report;
    std::vector<ReportLine> lines;
    BridgeFacts bridge;
    std::vector<Table> tables;
    std::vector<TruckSection> trucks;
    bool programB = false;  // program B's part follows program A's
    // A run that stopped says so at the end of its report; the tables before
    // the stop stand. The message is the stop line's, with the line that
    // explains it when there is one.
    std::optional<std::string> stopMessage;
    std::size_t stopLine = 0;  // a report's; none for a results file

    // Whether the cells hold the values as the report prints them (rounded
    // to its columns), not at full precision.
    bool printedValues() const { return source != ReportSource::Results; }

    const Table* find(std::string_view name) const;
};

// Reads the report's tables; ReportError names the line where the report
// stops being one of these programs' reports (cut short, or not a report).
ParsedReport parseReport(std::vector<ReportLine> lines);

// The value as a number ("%" of an overflow dropped), for the diagrams.
double printedNumber(const std::string& value);

}  // namespace bridge::report
