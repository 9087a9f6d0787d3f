#pragma once
// The state program A (ORVALDA1) hands to program B (ORVALDA2), and its
// image: the bytes that carry it from one program to the other.
//
// SharedState holds the 19 items in their order and types, and after them
// the intermediate points (program B's result points are program A's),
// every value bit for bit (integers 16-bit signed, reals IEEE single; lengths in feet,
// inertias in ft^4, the modulus in kN/ft^2, springs in kN/ft, the stiffness
// factorised in kN and feet, in the real type program A computed in).
// Beside it the image carries the open channels: the input data file (its
// descriptor, name and the position of the next item) and the report (its
// descriptor and, for a file, its temporary and final names; for the print
// queue, the lp process); what a batch run answers instead of the console,
// with its results file and its design options; and the run's private
// folder of scratch files (common/run_folder.h), which holds MEMBERS.
//
// The image's layout is the table kHandOverLayout below: encodeHandOver
// writes and decodeHandOver reads exactly its fields in its order, which a
// test checks by building an image from the table alone
// (tests/model/test_shared_state.cpp). Version 1 ended after the report's
// channel, version 2 after the batch run; version 3 had no intermediate
// points, no results document without a results file and no design
// options; version 4 no rest of an input read whole and no kind of
// standard output; version 5 no trucks' largest deflections. The bounds must agree with the counts (jointCount for the joint
// arrays, 2 x jointCount for springStiffness, hingeCount, spanCount x 2,
// dofCount x 4): an image that does not hold together is refused as a whole.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/numeric.h"
#include "common/report_channel.h"
#include "common/results_file.h"
#include "common/span_deflection.h"
#include "common/table.h"
#include "model/bridge_model.h"

namespace bridge {

inline constexpr std::uint32_t kSharedStateVersion = 6;

// How a field of the image is coded; every number is little-endian.
enum class ImageCoding : std::uint8_t {
    magic,         // the 8 bytes "ORVALDAB"
    u8,
    u32,
    u64,
    i32,
    i64,
    integer,       // 16-bit signed
    real,          // 4-byte IEEE single
    text,          // u32 byte count, then the bytes
    integerArray,  // its bound (integer), then that many integers
    realArray,     // its bound (integer), then that many reals
    integerTable,  // row and column bounds (two integers), then the elements row by row
    stiffness,     // u8 real type (4 single, 8 double), then a table of that type
    // Its count (integer), then per span: u8 found (0 or 1), the moment
    // point and the truck (integers), the deflection and the position
    // (reals); all five 0 for a span with none found.
    spanDeflections,
};

// Which images hold a field: every one, or only those of a batch run that
// hands on a results file, a results document (in a results file or in the
// run folder) or a design report.
enum class ImagePresence : std::uint8_t {
    always,
    withResultsFile,      // the results code is 1
    withResultsDocument,  // the results code is 1 or 2
    withDesignReport,     // the design report's code is 1
};

struct ImageField {
    const char* name;
    ImageCoding coding;
    ImagePresence presence = ImagePresence::always;
};

inline constexpr ImageField kHandOverLayout[] = {
    {"magic", ImageCoding::magic},
    {"version", ImageCoding::u32},  // kSharedStateVersion
    {"length", ImageCoding::u32},   // of the whole image, checksum included
    // The state: items 1 to 19 of SharedState.
    {"jointCount", ImageCoding::integer},
    {"supportCount", ImageCoding::integer},
    {"springCount", ImageCoding::integer},
    {"symmetryJoint", ImageCoding::integer},
    {"spanCount", ImageCoding::integer},
    {"laneFlag", ImageCoding::text},
    {"deadLoadFlag", ImageCoding::text},
    {"prestressFlag", ImageCoding::text},
    {"settlementFlag", ImageCoding::text},
    {"hingeCount", ImageCoding::integer},
    {"hingeRatio", ImageCoding::realArray},
    {"hingeMember", ImageCoding::integerArray},
    {"nodalInertia", ImageCoding::realArray},
    {"jointX", ImageCoding::realArray},
    {"supportFlag", ImageCoding::integerArray},
    {"springStiffness", ImageCoding::realArray},
    {"elasticModulus", ImageCoding::real},
    {"spanJoints", ImageCoding::integerTable},
    {"stiffness", ImageCoding::stiffness},  // dofCount x 4, upper band, factorised
    // Item 20: the result points inside each member, as read, so that
    // program B's result points are program A's.
    {"intermediatePoints", ImageCoding::integer},
    // The input data file: where reading goes on.
    {"input.name", ImageCoding::text},
    {"input.descriptor", ImageCoding::i32},
    {"input.offset", ImageCoding::i64},  // byte of the next item
    {"input.line", ImageCoding::i32},    // its line
    // An input program A read whole has descriptor -1 and goes on from
    // what was left of it, here; empty for an open descriptor.
    {"input.rest", ImageCoding::text},
    // The report. Its kind: 1 a temporary file moved onto its name at the
    // end, 2 a device or pipe written directly, 3 the print queue.
    {"report.kind", ImageCoding::u8},
    {"report.descriptor", ImageCoding::i32},
    {"report.name", ImageCoding::text},  // as typed
    {"report.temporaryPath", ImageCoding::text},
    {"report.finalPath", ImageCoding::text},
    {"report.printerPid", ImageCoding::i32},  // -1 but for the print queue
    // The batch run: its mode (0 the console dialogue, 1 a batch run, 2 a
    // batch run whose console shows only warnings and stops) and the
    // answer for the moments at every joint ('Y', 'N' or 0 when none was
    // given).
    {"batch.mode", ImageCoding::u8},
    {"batch.nodalMoments", ImageCoding::u8},
    // The results document: 0 none, 1 in a results file, 2 without a
    // results file (built for the combinations or the design report). For
    // 1 the results file's temporary file (its descriptor) and its names;
    // for 1 and 2 the length of program A's part, the CBOR document that
    // stands whole in the results file's temporary file (1) or in the run
    // folder's RESULTS$ (2), from where program B reads it back and
    // completes it.
    {"batch.results", ImageCoding::u8},
    {"results.descriptor", ImageCoding::i32, ImagePresence::withResultsFile},
    {"results.name", ImageCoding::text, ImagePresence::withResultsFile},  // as given
    {"results.temporaryPath", ImageCoding::text, ImagePresence::withResultsFile},
    {"results.finalPath", ImageCoding::text, ImagePresence::withResultsFile},
    {"results.bytes", ImageCoding::u64, ImagePresence::withResultsDocument},
    // The trucks' largest deflection of every span (common/span_deflection.h),
    // which their deflection tables, kept as text, give the design values:
    // none, or one per span.
    {"results.truckDeflections", ImageCoding::spanDeflections, ImagePresence::withResultsDocument},
    // The design options: the flags (1 influence lines, 2 critical
    // placement, 4 deflections, added), the combinations file's name as
    // given (empty: none) and the design report (0 none, 1 one); for 1 its
    // temporary file (its descriptor) and its names: program B writes the
    // design report and moves it into place at its end.
    {"design.flags", ImageCoding::u8},
    {"design.combinations", ImageCoding::text},
    {"design.report", ImageCoding::u8},
    {"designReport.descriptor", ImageCoding::i32, ImagePresence::withDesignReport},
    {"designReport.name", ImageCoding::text, ImagePresence::withDesignReport},  // as given
    {"designReport.temporaryPath", ImageCoding::text, ImagePresence::withDesignReport},
    {"designReport.finalPath", ImageCoding::text, ImagePresence::withDesignReport},
    // The run folder, relative to the working directory the two programs
    // share; it must name a folder.
    {"runFolder", ImageCoding::text},
    // Whether standard output is a terminal, as program A found at its
    // start: the same descriptor goes on into program B.
    {"outputTerminal", ImageCoding::u8},
    {"checksum", ImageCoding::u32},  // FNV-1a (32 bit) of every byte before it
};

// The real type program A computed in (its precision guard's choice), and
// so the type of the handed-over stiffness.
enum class HandedRealType : std::uint8_t { Single = 4, Double = 8 };

struct SharedState {
    Int16 jointCount = 0;           // 1
    Int16 supportCount = 0;         // 2
    Int16 springCount = 0;          // 3
    Int16 symmetryJoint = 0;        // 4
    Int16 spanCount = 0;            // 5
    std::string laneFlag;           // 6
    std::string deadLoadFlag;       // 7
    std::string prestressFlag;      // 8
    std::string settlementFlag;     // 9
    Int16 hingeCount = 0;           // 10
    Table1<float> hingeRatio;       // 11, 1..hingeCount
    Table1<Int16> hingeMember;      // 12, 1..hingeCount
    Table1<float> nodalInertia;     // 13, 1..jointCount, ft^4, mirrored values included
    Table1<float> jointX;           // 14, 1..jointCount, ft
    Table1<Int16> supportFlag;      // 15, 1..jointCount
    Table1<float> springStiffness;  // 16, 1..dofCount, kN/ft
    float elasticModulus = 0.0f;    // 17, kN/ft^2
    Table2<Int16> spanJoints;       // 18, 1..spanCount x 1..2
    // 19, 1..dofCount x 1..4, factorised: in `stiffnessType` alone, the
    // other table stays empty.
    HandedRealType stiffnessType = HandedRealType::Single;
    Table2<float> stiffnessSingle;
    Table2<double> stiffnessDouble;
    // Beyond the 19: the result points inside each member, as read.
    Int16 intermediatePoints = 0;  // 20
};

// Where program B goes on reading the input data file.
struct InputHandOver {
    std::string name;
    int descriptor = -1;
    std::int64_t offset = 0;  // byte of the next item
    std::int32_t line = 1;    // its line
    // descriptor -1: the file was read whole, and this is what is left of
    // it from `offset` on.
    std::string rest;
};

// A batch run's answers, results and design options, for program B.
struct BatchHandOver {
    bool batch = false;            // false: program B asks at the console
    char nodalMoments = 0;         // 'Y', 'N', or 0 when none was given
    bool quiet = false;            // the console shows only warnings and stops (a batch run)
    bool hasResults = false;       // a results file, `results`
    bool resultsInFolder = false;  // a results document alone, in the run folder
    ResultsHandOver results;
    std::uint64_t resultsBytes = 0;  // program A's part of the document
    std::vector<SpanDeflection> truckDeflections;  // RunResults::truckDeflections
    // The flags and the combinations file's name; the design report's name
    // is in `designReport`.
    DesignOptions design;
    bool hasDesignReport = false;
    ResultsHandOver designReport;
};

struct HandOverImage {
    SharedState state;
    InputHandOver input;
    ReportHandOver report;
    BatchHandOver batch;
    std::string runFolder;  // the scratch files' folder, MEMBERS in it
    // Program A prepared the process (common/process_setup.h), which
    // program B goes on in, and found whether standard output is a terminal.
    bool outputTerminal = false;
};

// An image that is not a complete state of this version.
class HandOverRejected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<unsigned char> encodeHandOver(const HandOverImage& image);
// Throws HandOverRejected naming what is wrong.
HandOverImage decodeHandOver(const std::vector<unsigned char>& bytes);

// Items 1 to 18 from program A's model; the stiffness is set by the caller.
SharedState captureSharedState(const BridgeModel& model);
// Item 19 in the real type program A computed in.
void setHandedStiffness(SharedState& state, const Table2<float>& stiffness);
void setHandedStiffness(SharedState& state, const Table2<double>& stiffness);
// Program B's model from the state: the handed items and the counts derived
// from them (setDerivedCounts); everything not handed over stays empty.
void restoreBridgeModel(const SharedState& state, BridgeModel& model);

// Every item of the state as text, reals by their bit patterns: a test build
// of each program writes it, so that the two sides can be compared byte for
// byte.
std::string describeSharedState(const SharedState& state);

}  // namespace bridge
