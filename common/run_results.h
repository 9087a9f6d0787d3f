#pragma once
// The tables of a run as numbers: the document a batch run writes to its
// results file (--results FILE.json). Every table the report prints is
// recorded where it is printed, from the values it is printed from, so the
// document and the report cannot disagree: a real is the single-precision
// value the report rounds to its columns, written in the shortest form that
// reads back to that same value.
//
// Layout (insertion order is kept):
//   "format": "orvald-results", "formatVersion": 2 (version 1 gave the
//   modulus as {"value", "unit"} and the jacking force as the text "1000 kN"),
//   "run": {"programs", "inputFile", "reportFile", "status" ("complete" or
//           "stopped"), "options" (the design options of the command line:
//           "influenceLines", "criticalPlacement", "deflections" true or
//           false, "combinations" and "designReport" the file names as
//           given, or null), "exitStatus", and for a stop "stop" and
//           "detail"},
//   "conventions": units, signs and the meaning of the concurrent values,
//   then one object per part of the report, in report order ("model",
//   "trucks" (an array), "laneLoading", "deadLoad", "prestress",
//   "settlement").
// A table is {"units": {column: unit}, "rows": [{column: value, ...}]}; a
// column without a unit is a number, a count or a text. A quantity outside
// a table stands beside a "units" object that names its unit, as a table's
// columns do: "loads": {"units": {"uniformLoad": "kN/m"}, "uniformLoad":
// 9.3}. A value that does not exist (a shear beyond the end of the bridge)
// is null; a zero is written 0, never -0.
//
// What the design options add (each said in "conventions" too):
//   --critical-placement: "critical" in every row of a truck's "moments",
//     "shears" and "reactions": {"maxMoment" (or maxShear, maxReaction),
//     "maxFrontAxle", "maxAxleOnPoint", the same for min, "atMax", "atMin"}
//     (conventions.criticalPlacement);
//   --deflections: a truck's "deflections" table, rows {"point", "joint"
//     (null at an intermediate point), "x", "maxDeflection", "maxFrontAxle",
//     "minDeflection", "minFrontAxle"}, in mm (conventions.deflection);
//   --influence-lines: "influenceLines" after the trucks: {"units",
//     "unitLoad", "loadPositions", "moments", "shearsLeft", "shearsRight"
//     (one line per moment point: "point", "joint", "x", "ordinates"),
//     "reactions" ("joint", "x", "ordinates")}, ordinate k at
//     loadPositions[k] (conventions.influenceLines);
//   --combinations or --deflections: "laneLoading.pointEnvelopes",
//     "deadLoad.pointEffects", "prestress.pointEffects" and
//     "settlement.pointEffects" (design/design_conventions.cpp says once
//     what each holds);
//   --combinations: at the end "combinations" (an array; a run that stopped
//     before its last program has only each combination's factors there);
//   --deflections: at the end "liveLoadDeflections" too.
//
// A section too large to keep as a tree (the influence lines: millions of
// reals; the combinations: many small objects) is kept as its finished
// text instead (putText), and so is a table the document carries only to
// write it out (a truck's deflections: putTextInSection, in its place in
// the truck's object): in a scratch
// file of the run, which program B takes over with the document; the
// document holds in its place a byte string (of subtype
// kSectionTextSubtype: where the text lies in that file), which no JSON
// value can be, and the finished document is written with the text there.
// What the design values need of the trucks' deflection tables is kept
// beside the document, typed (truckDeflections).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/json_text.h"
#include "common/section_texts.h"
#include "common/span_deflection.h"
#include "common/template_format.h"

namespace bridge {

struct ResultColumn {
    std::string name;
    std::string unit;  // empty: no unit
};

// One table being filled; put into the document by RunResults::put.
class ResultTable {
public:
    ResultTable() = default;
    explicit ResultTable(const std::vector<ResultColumn>& columns);
    // A row: the columns' values in order (a text loses its surrounding
    // blanks). Returned so that a row can take further keys.
    ResultsJson& add(const std::vector<FieldValue>& values);
    // A row whose values start at column `first` (from 0): the columns
    // before it are left out of the row.
    ResultsJson& addFrom(std::size_t first, const std::vector<FieldValue>& values);
    // The unit of a key beyond the columns (the keys of the rows' objects).
    void addUnit(const std::string& key, const std::string& unit);
    const ResultsJson& json() const { return table_; }
    // For a table of many rows filled key by key: room for `rows` rows, an
    // empty row with room for `keys` keys, and the table moved out once
    // filled (nothing remains in it).
    void reserve(std::size_t rows);
    ResultsJson& addEmpty(std::size_t keys);
    ResultsJson release() { return std::move(table_); }

private:
    ResultsJson table_;
    std::vector<std::string> names_;
};

// The subtype of a placeholder's byte string.
inline constexpr std::uint64_t kSectionTextSubtype = 0x7e;

class RunResults {
public:
    // A new document for the run of `program`.
    RunResults(const std::string& program, const std::string& inputFile,
               const std::string& reportFile);
    // The document of program A, handed over, for program B to go on with;
    // throws std::runtime_error when the bytes are not one.
    static RunResults continued(const std::string& handedOver, const std::string& program);

    // The object the next tables go into: the document's `key` (made when
    // missing), or a new object at the end of the document's array `key`.
    ResultsJson& enter(const std::string& key);
    ResultsJson& enterNew(const std::string& arrayKey);
    ResultsJson& current();
    void put(const std::string& name, const ResultTable& table);
    // A convention of a table the run records only when asked for, said once
    // in the document's "conventions" under `key`; the current section stays.
    void addConvention(const std::string& key, ResultsJson text);
    // The run's design options, as "options" of the document's "run".
    void recordOptions(ResultsJson options);
    // The document as it stands, for what is made from it (combinations,
    // the design report), and for what adds to it beside the current
    // section (the conventions of the design values).
    const ResultsJson& document() const { return document_; }
    ResultsJson& document() { return document_; }

    // The texts of the large sections go to the scratch file `path`
    // (created by the first; program B's document reads them from it).
    // Opened for good, so that the run folder's removal at the run's end
    // does not take them before the finished document is written. Without
    // it the texts are kept in memory.
    void keepSectionTextsIn(const std::string& path);
    // The document's `key` (at its end) is the value `write` writes, at
    // depth 1, kept as its text; a section the run stops in the middle of
    // is left out of the document.
    void putText(const std::string& key, const std::function<void(JsonText&)>& write);
    // The current section's `name` is the value `write` writes, kept as its
    // text where put would place its tree; left out when the run stops in
    // the middle of it.
    void putTextInSection(const std::string& name, const std::function<void(JsonText&)>& write);

    // The trucks' largest deflection of every span (common/span_deflection.h),
    // one per span from the first truck's deflection table on; empty when
    // no truck recorded one. Program A's go to program B with the state.
    std::vector<SpanDeflection>& truckDeflections() { return truckDeflections_; }
    const std::vector<SpanDeflection>& truckDeflections() const { return truckDeflections_; }

    // The document as it stands, for the hand-over to program B: CBOR (RFC
    // 8949) as the library writes it, which keeps every real's bits and
    // reads back without parsing decimal text.
    std::string handOverBytes() const;
    // The finished document of a run that ended normally or stopped, in
    // pieces to `sink`.
    void complete(int exitStatus, const JsonText::Sink& sink);
    void stopped(int exitStatus, const std::string& message, const std::string& detail,
                 const JsonText::Sink& sink);

private:
    explicit RunResults(ResultsJson document);
    void finished(const std::string& status, int exitStatus, const JsonText::Sink& sink);

    ResultsJson document_;
    std::string sectionKey_;  // empty: the document itself
    bool sectionInArray_ = false;
    SectionTexts texts_;
    std::vector<SpanDeflection> truckDeflections_;
};

// A real in the document; null when it does not exist (NaN).
inline ResultsJson resultReal(float value) {
    return value == value ? ResultsJson(value) : ResultsJson(nullptr);
}

}  // namespace bridge
