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
// Image layout, version 4 (version 1 ended after the report's channel,
// version 2 after the batch run, version 3 had no intermediate points and
// no design options).
// Every number is little-endian. "integer" is a 16-bit signed integer,
// "real" a 4-byte IEEE single, "double" an 8-byte IEEE double, "text" a
// uint32 byte count followed by the bytes. An array is its bound (integer)
// followed by that many elements; a table is its row and column bounds (two
// integers) followed by the elements row by row.
//
//   offset  bytes  field
//   0       8      magic "ORVALDAB"
//   8       4      layout version, uint32 (kSharedStateVersion)
//   12      4      byte length of the whole image, checksum included, uint32
//   16             the 19 items:
//                   1 jointCount      integer     10 hingeCount     integer
//                   2 supportCount    integer     11 hingeRatio     array of real
//                   3 springCount     integer     12 hingeMember    array of integer
//                   4 symmetryJoint   integer     13 nodalInertia   array of real
//                   5 spanCount       integer     14 jointX         array of real
//                   6 laneFlag        text        15 supportFlag    array of integer
//                   7 deadLoadFlag    text        16 springStiffness array of real
//                   8 prestressFlag   text        17 elasticModulus real
//                   9 settlementFlag  text        18 spanJoints     table of integer
//                  19 stiffness: real type (uint8: 4 single, 8 double), then a
//                     table of that type (dofCount x 4, upper band, factorised)
//                  20 intermediatePoints integer
//                  then the channels:
//                   input data file: name (text), descriptor (int32), byte
//                     offset of the next item (int64), its line (int32)
//                   report: kind (uint8: 1 a temporary file moved onto its
//                     name at the end, 2 a device or pipe written directly,
//                     3 the print queue), descriptor (int32), the name as
//                     typed (text), temporary path (text), final path (text),
//                     lp process id (int32, -1 but for the print queue)
//                  then the batch run:
//                   mode (uint8: 0 the console dialogue, 1 a batch run), the
//                     answer to the question for the moments at every joint
//                     (uint8: 'Y', 'N', or 0 when none was given)
//                   results (uint8: 0 none, 1 a results file, 2 a results
//                     document without a results file); for 1: descriptor
//                     (int32) of the results file's temporary file, the name
//                     as given (text), temporary path (text), final path
//                     (text); for 1 and 2: byte length of program A's part
//                     (uint64). Program A's results document stands whole,
//                     as CBOR, in the results file's temporary file (1) or
//                     in the run folder's RESULTS$ (2), from where program B
//                     reads it back and completes it
//                   design options: flags (uint8: 1 influence lines, 2
//                     critical placement, 4 deflections), the combinations
//                     file's name as given (text; empty: none), design
//                     report (uint8: 0 none, 1 one), and when there is one:
//                     descriptor (int32) of its temporary file, the name as
//                     given (text), temporary path (text), final path (text);
//                     program B writes it and moves it into place at its end
//                  then the run folder: its path (text), relative to the
//                     working directory the two programs share; it must
//                     name a folder
//   end-4   4      checksum: FNV-1a (32 bit) of every byte before it
//
// The bounds must agree with the counts (jointCount for the joint arrays,
// 2 x jointCount for springStiffness, hingeCount, spanCount x 2, dofCount x
// 4): an image that does not hold together is refused as a whole.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/numeric.h"
#include "common/report_channel.h"
#include "common/results_file.h"
#include "common/table.h"
#include "model/bridge_model.h"

namespace bridge {

inline constexpr std::uint32_t kSharedStateVersion = 4;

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
};

// A batch run's answers, results and design options, for program B.
struct BatchHandOver {
    bool batch = false;      // false: program B asks at the console
    char nodalMoments = 0;   // 'Y', 'N', or 0 when none was given
    bool hasResults = false;       // a results file, `results`
    bool resultsInFolder = false;  // a results document alone, in the run folder
    ResultsHandOver results;
    std::uint64_t resultsBytes = 0;  // program A's part of the document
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
// Program B's model from the state: the handed items, memberCount, dofCount
// and bandWidth derived again; everything not handed over stays empty.
void restoreBridgeModel(const SharedState& state, BridgeModel& model);

// Every item of the state as text, reals by their bit patterns: a test build
// of each program writes it, so that the two sides can be compared byte for
// byte.
std::string describeSharedState(const SharedState& state);

}  // namespace bridge
