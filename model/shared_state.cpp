/*
 * Turns the state of a run into a block of bytes and back, so that ORVALDA2 can go on where
 * ORVALDA1 ended. captureSharedState and setHandedStiffness fill the state and encodeHandOver
 * writes it behind a header and ahead of a checksum; decodeHandOver checks that frame before it
 * reads an item, and restoreBridgeModel rebuilds the model. Items carry no tags: each read
 * function has to take them in the order and width its write function put them. Input that does
 * not fit throws HandOverRejected. describeSharedState gives the same state as text.
 */
#include "model/shared_state.h"

#include <cstdio>
#include <cstring>

#include "model/input_reader.h"

namespace bridge {

namespace {

// Eight characters without a closing null, so sizeof gives 8. The fixed offsets in encodeHandOver
// and decodeHandOver (version at 8, length at 12, state at 16) rest on that size.
const char kMagic[8] = {'O', 'R', 'V', 'A', 'L', 'D', 'A', 'B'};

// The kinds of report that can be handed over, as the image codes them.
struct ReportKindCode {
    ReportKind kind;
    std::uint8_t code;
};
// Both directions search this one table, so a kind and its code cannot drift apart. The codes are
// written into the image; a changed code would make an older image name another kind.
constexpr ReportKindCode kReportKindCodes[] = {
    {ReportKind::temporaryFile, 1}, {ReportKind::directFile, 2}, {ReportKind::printer, 3}};

std::uint8_t reportKindCode(ReportKind kind) {
    for (const ReportKindCode& c : kReportKindCodes) {
        if (c.kind == kind) return c.code;
    }
    // Reached by a kind without an entry in the table. It is thrown while the image is being
    // built, so no image comes out.
    throw HandOverRejected("a report kept in memory cannot be handed over");
}

ReportKind reportKindOf(std::uint8_t code) {
    for (const ReportKindCode& c : kReportKindCodes) {
        if (c.code == code) return c.kind;
    }
    throw HandOverRejected("the report's kind is " + std::to_string(code));
}

// The 32-bit FNV-1a hash: each byte is mixed in by exclusive or before the multiplication, which
// wraps modulo 2^32 as unsigned arithmetic does. The writer and the reader have to run it over the
// same bytes, which is everything ahead of the stored checksum.
std::uint32_t fnv1a(const unsigned char* bytes, std::size_t count) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

class ImageWriter {
public:
    // Lowest byte first, whatever the byte order of the machine: 258 in 2 bytes becomes 2, 1. Bits
    // above the given width are dropped, so the caller picks a width that holds the value.
    void putUnsigned(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
    // The detour over the unsigned type keeps the 16-bit pattern: -1 is written as 255, 255, and
    // getInteger casts it back to -1.
    void putInteger(Int16 value) { putUnsigned(static_cast<std::uint16_t>(value), 2); }
    // The bit pattern is written and not a decimal text, so the reader gets the same real without
    // any rounding.
    void putReal(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        putUnsigned(bits, 4);
    }
    // The length goes first, in 4 bytes, and no null follows: "Y" takes 5 bytes and an empty text
    // 4. Blanks and nulls inside a text are therefore kept.
    void putText(const std::string& text) {
        putUnsigned(text.size(), 4);
        out_.insert(out_.end(), text.begin(), text.end());
    }
    // These overloads let putArray and putTable pick the coding by the element type: 2 bytes for
    // Int16, 4 for float, 8 for double.
    void put(Int16 value) { putInteger(value); }
    void put(float value) { putReal(value); }
    void put(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        putUnsigned(bits, 8);
    }
    template <class T>
    void putArray(const Table1<T>& table) {
        putInteger(static_cast<Int16>(table.size()));
        for (int i = 1; i <= table.size(); ++i) put(table(i));
    }
    template <class T>
    void putTable(const Table2<T>& table) {
        putInteger(static_cast<Int16>(table.rows()));
        putInteger(static_cast<Int16>(table.cols()));
        for (int i = 1; i <= table.rows(); ++i) {
            for (int j = 1; j <= table.cols(); ++j) put(table(i, j));
        }
    }
    std::vector<unsigned char>& bytes() { return out_; }

private:
    std::vector<unsigned char> out_;
};

// Reads the items back from the front. It keeps only a reference to the bytes, so they have to
// outlive it, and it never reads at or past `end`, which may lie before the end of the vector.
// `what` names the item in the message when the bytes run out.
class ImageReader {
public:
    ImageReader(const std::vector<unsigned char>& bytes, std::size_t end) : in_(bytes), end_(end) {}

    std::uint64_t getUnsigned(int bytes, const char* what) {
        // Checked for the whole item before the first byte is taken, so at_ does not move when the
        // read fails.
        need(static_cast<std::size_t>(bytes), what);
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in_[at_++]) << (8 * i);
        return value;
    }
    Int16 getInteger(const char* what) {
        return static_cast<Int16>(static_cast<std::uint16_t>(getUnsigned(2, what)));
    }
    float getReal(const char* what) {
        const auto bits = static_cast<std::uint32_t>(getUnsigned(4, what));
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string getText(const char* what) {
        const auto count = static_cast<std::size_t>(getUnsigned(4, what));
        // The length comes from the image, so it is held against the bytes left before a string of
        // that size is made.
        need(count, what);
        std::string text(in_.begin() + static_cast<long>(at_), in_.begin() + static_cast<long>(at_ + count));
        at_ += count;
        return text;
    }
    void get(Int16& value, const char* what) { value = getInteger(what); }
    void get(float& value, const char* what) { value = getReal(what); }
    void get(double& value, const char* what) {
        const std::uint64_t bits = getUnsigned(8, what);
        std::memcpy(&value, &bits, sizeof value);
    }
    template <class T>
    void getArray(Table1<T>& table, int expectedBound, const char* what) {
        const Int16 bound = getInteger(what);
        // The bound is already known from the counts read earlier, and a different one is refused
        // before the table is resized or an element read. With 5 joints jointX must have the bound
        // 5 and springStiffness 10.
        if (bound != expectedBound) mismatch(what, bound, expectedBound);
        table.resize(bound);
        for (int i = 1; i <= bound; ++i) get(table(i), what);
    }
    template <class T>
    void getTable(Table2<T>& table, int expectedRows, int expectedCols, const char* what) {
        const Int16 rows = getInteger(what);
        const Int16 cols = getInteger(what);
        if (rows != expectedRows) mismatch(what, rows, expectedRows);
        if (cols != expectedCols) mismatch(what, cols, expectedCols);
        table.resize(rows, cols);
        for (int i = 1; i <= rows; ++i) {
            for (int j = 1; j <= cols; ++j) get(table(i, j), what);
        }
    }
    void skip(std::size_t count, const char* what) {
        need(count, what);
        at_ += count;
    }
    bool atEnd() const { return at_ == end_; }

private:
    void need(std::size_t count, const char* what) const {
        // Written as a difference because at_ + count could overflow for a huge count. at_ never
        // passes end_, since it moves only after this check, so the difference cannot wrap.
        if (count > end_ - at_) throw HandOverRejected(std::string("the state ends inside ") + what);
    }
    [[noreturn]] static void mismatch(const char* what, int bound, int expected) {
        throw HandOverRejected(std::string(what) + " has the bound " + std::to_string(bound) +
                               " where the counts give " + std::to_string(expected));
    }
    const std::vector<unsigned char>& in_;
    std::size_t end_;
    std::size_t at_ = 0;
};

void checkCount(const char* what, Int16 value, int low) {
    if (value < low) {
        throw HandOverRejected(std::string(what) + " is " + std::to_string(value));
    }
}

// The order of these lines is the format. A change here needs the same change in readState, and a
// new kSharedStateVersion, or an image of the other layout would pass the version check and be
// read wrongly.
void writeState(ImageWriter& w, const SharedState& s) {
    w.putInteger(s.jointCount);
    w.putInteger(s.supportCount);
    w.putInteger(s.springCount);
    w.putInteger(s.symmetryJoint);
    w.putInteger(s.spanCount);
    w.putText(s.laneFlag);
    w.putText(s.deadLoadFlag);
    w.putText(s.prestressFlag);
    w.putText(s.settlementFlag);
    w.putInteger(s.hingeCount);
    w.putArray(s.hingeRatio);
    w.putArray(s.hingeMember);
    w.putArray(s.nodalInertia);
    w.putArray(s.jointX);
    w.putArray(s.supportFlag);
    w.putArray(s.springStiffness);
    w.putReal(s.elasticModulus);
    w.putTable(s.spanJoints);
    // The type goes ahead of the table, because the reader has to know whether the elements take 4
    // or 8 bytes.
    w.putUnsigned(static_cast<std::uint8_t>(s.stiffnessType), 1);
    if (s.stiffnessType == HandedRealType::Double) {
        w.putTable(s.stiffnessDouble);
    } else {
        w.putTable(s.stiffnessSingle);
    }
    w.putInteger(s.intermediatePoints);
}

// The counts come first, since they give the bounds every later array is held against. Each is
// checked before it is used as one.
void readState(ImageReader& r, SharedState& s) {
    s.jointCount = r.getInteger("jointCount");
    // 2 x jointCount must fit 16 bits, as the reader of program A ensures.
    if (s.jointCount < 2 || s.jointCount > 16383) {
        throw HandOverRejected("jointCount is " + std::to_string(s.jointCount));
    }
    s.supportCount = r.getInteger("supportCount");
    s.springCount = r.getInteger("springCount");
    s.symmetryJoint = r.getInteger("symmetryJoint");
    s.spanCount = r.getInteger("spanCount");
    checkCount("supportCount", s.supportCount, 0);
    checkCount("springCount", s.springCount, 0);
    checkCount("spanCount", s.spanCount, 0);
    s.laneFlag = r.getText("laneFlag");
    s.deadLoadFlag = r.getText("deadLoadFlag");
    s.prestressFlag = r.getText("prestressFlag");
    s.settlementFlag = r.getText("settlementFlag");
    s.hingeCount = r.getInteger("hingeCount");
    checkCount("hingeCount", s.hingeCount, 0);
    const int joints = s.jointCount;
    // Two degrees of freedom per joint; they set the bound of springStiffness and the rows of the
    // stiffness.
    const int dofs = 2 * joints;
    r.getArray(s.hingeRatio, s.hingeCount, "hingeRatio");
    r.getArray(s.hingeMember, s.hingeCount, "hingeMember");
    r.getArray(s.nodalInertia, joints, "nodalInertia");
    r.getArray(s.jointX, joints, "jointX");
    r.getArray(s.supportFlag, joints, "supportFlag");
    r.getArray(s.springStiffness, dofs, "springStiffness");
    s.elasticModulus = r.getReal("elasticModulus");
    r.getTable(s.spanJoints, s.spanCount, 2, "spanJoints");
    // Only the table of the type named here is filled; any other code is refused, as the width of
    // what follows would be unknown.
    const auto type = static_cast<std::uint8_t>(r.getUnsigned(1, "the stiffness's real type"));
    if (type == static_cast<std::uint8_t>(HandedRealType::Single)) {
        s.stiffnessType = HandedRealType::Single;
        r.getTable(s.stiffnessSingle, dofs, kBandWidth, "stiffness");
    } else if (type == static_cast<std::uint8_t>(HandedRealType::Double)) {
        s.stiffnessType = HandedRealType::Double;
        r.getTable(s.stiffnessDouble, dofs, kBandWidth, "stiffness");
    } else {
        throw HandOverRejected("the stiffness's real type is " + std::to_string(type));
    }
    s.intermediatePoints = r.getInteger("intermediatePoints");
    checkCount("intermediatePoints", s.intermediatePoints, 0);
    // The result points must fit 16 bits, as the reader of program A ensures.
    if (long{s.intermediatePoints} * (joints - 1) + joints > kInt16Max) {
        throw HandOverRejected("intermediatePoints " + std::to_string(s.intermediatePoints) +
                               " give more result points than 16 bits hold");
    }
}

// Descriptors are handed over as plain numbers, so they mean something only to a process that
// holds the same files open under them. The casts to unsigned keep a descriptor of -1 intact;
// readChannels casts it back.
void writeChannels(ImageWriter& w, const InputHandOver& input, const ReportHandOver& report) {
    w.putText(input.name);
    w.putUnsigned(static_cast<std::uint32_t>(input.descriptor), 4);
    w.putUnsigned(static_cast<std::uint64_t>(input.offset), 8);
    w.putUnsigned(static_cast<std::uint32_t>(input.line), 4);
    w.putText(input.rest);
    w.putUnsigned(reportKindCode(report.kind), 1);
    w.putUnsigned(static_cast<std::uint32_t>(report.descriptor), 4);
    w.putText(report.name);
    w.putText(report.temporaryPath);
    w.putText(report.finalPath);
    w.putUnsigned(static_cast<std::uint32_t>(report.printerPid), 4);
}

// The results document's codes: none, a results file, the run folder.
constexpr std::uint8_t kNoResults = 0;
constexpr std::uint8_t kResultsFile = 1;
constexpr std::uint8_t kResultsInFolder = 2;

// One bit per option, so that they add up in one byte: influence lines with deflections give 1 + 4
// = 5.
constexpr std::uint8_t kInfluenceLinesFlag = 1;
constexpr std::uint8_t kCriticalPlacementFlag = 2;
constexpr std::uint8_t kDeflectionsFlag = 4;

void writeOutputFile(ImageWriter& w, const ResultsHandOver& file) {
    w.putUnsigned(static_cast<std::uint32_t>(file.descriptor), 4);
    w.putText(file.name);
    w.putText(file.temporaryPath);
    w.putText(file.finalPath);
}

// The results file and the design report share this form, and `what` tells them apart in the
// message. Both paths must be there; an empty `name` is let through.
void readOutputFile(ImageReader& r, ResultsHandOver& file, const std::string& what) {
    file.descriptor = static_cast<std::int32_t>(r.getUnsigned(4, "an output file's descriptor"));
    file.name = r.getText("an output file's name");
    file.temporaryPath = r.getText("an output file's temporary path");
    file.finalPath = r.getText("an output file's path");
    if (file.descriptor < 0 || file.temporaryPath.empty() || file.finalPath.empty()) {
        throw HandOverRejected(what + " has no descriptor or no names");
    }
}

void writeDesign(ImageWriter& w, const BatchHandOver& batch) {
    const DesignOptions& d = batch.design;
    w.putUnsigned((d.influenceLines ? kInfluenceLinesFlag : 0) |
                      (d.criticalPlacement ? kCriticalPlacementFlag : 0) |
                      (d.deflections ? kDeflectionsFlag : 0),
                  1);
    w.putText(d.combinationsFileName);
    w.putUnsigned(batch.hasDesignReport ? 1 : 0, 1);
    // The file's items are written only after a 1, so the reader has to look at that byte before
    // it goes on.
    if (batch.hasDesignReport) writeOutputFile(w, batch.designReport);
}

void readDesign(ImageReader& r, BatchHandOver& batch) {
    const auto flags = r.getUnsigned(1, "the design options");
    // Any bit outside the three options is refused: 5 passes, 9 does not because of its bit 8.
    if ((flags & ~std::uint64_t{kInfluenceLinesFlag | kCriticalPlacementFlag | kDeflectionsFlag}) != 0) {
        throw HandOverRejected("the design options are out of range");
    }
    DesignOptions& d = batch.design;
    d.influenceLines = (flags & kInfluenceLinesFlag) != 0;
    d.criticalPlacement = (flags & kCriticalPlacementFlag) != 0;
    d.deflections = (flags & kDeflectionsFlag) != 0;
    d.combinationsFileName = r.getText("the combinations file's name");
    const auto report = r.getUnsigned(1, "the design report");
    if (report > 1) throw HandOverRejected("the design report's code is " + std::to_string(report));
    batch.hasDesignReport = report == 1;
    if (!batch.hasDesignReport) return;
    readOutputFile(r, batch.designReport, "the design report");
    // The name is not written a second time with the options; it is taken from the file handed
    // over.
    d.designReportFileName = batch.designReport.name;
}

void writeTruckDeflections(ImageWriter& w, const std::vector<SpanDeflection>& spans) {
    w.putInteger(static_cast<Int16>(spans.size()));
    for (const SpanDeflection& span : spans) {
        // A span without a deflection is written from a default SpanDeflection, whatever its other
        // fields hold, since readTruckDeflections takes such a span only with point and truck 0.
        const SpanDeflection& coded = span.found ? span : SpanDeflection{};
        w.putUnsigned(coded.found ? 1 : 0, 1);
        w.putInteger(static_cast<Int16>(coded.point));
        w.putInteger(static_cast<Int16>(coded.truck));
        w.putReal(coded.deflection);
        w.putReal(coded.position);
    }
}

// None, or one per span; a found one at a moment point, from a truck.
void readTruckDeflections(ImageReader& r, const SharedState& state, std::vector<SpanDeflection>& spans) {
    const Int16 count = r.getInteger("the trucks' deflections");
    if (count != 0 && count != state.spanCount) {
        throw HandOverRejected("the trucks' deflections are " + std::to_string(count) + " where the spans are " +
                               std::to_string(state.spanCount));
    }
    // The same sum as in readState: the highest number a moment point can have.
    const long points = long{state.intermediatePoints} * (state.jointCount - 1) + state.jointCount;
    spans.assign(static_cast<std::size_t>(count), SpanDeflection{});
    for (SpanDeflection& span : spans) {
        const auto found = r.getUnsigned(1, "a span's deflection");
        span.found = found == 1;
        span.point = r.getInteger("a span's deflection");
        span.truck = r.getInteger("a span's deflection");
        span.deflection = r.getReal("a span's deflection");
        span.position = r.getReal("a span's deflection");
        // A `found` byte of 1 needs a point within 1..points and a truck of at least 1. Any other
        // byte takes the second branch, where only 0 with point and truck 0 passes, so a 2 is
        // refused.
        const bool inRange = span.found ? span.point >= 1 && span.point <= points && span.truck >= 1
                                        : found == 0 && span.point == 0 && span.truck == 0;
        if (!inRange) throw HandOverRejected("a span's deflection is out of range");
    }
}

void writeBatch(ImageWriter& w, const BatchHandOver& batch) {
    // 0 for no batch run, 1 for a batch run, 2 for a quiet one; `quiet` without `batch` is written
    // as 0.
    w.putUnsigned(batch.batch ? (batch.quiet ? 2 : 1) : 0, 1);
    w.putUnsigned(static_cast<unsigned char>(batch.nodalMoments), 1);
    // A results file of its own comes first: when both marks are set, the run folder is not
    // recorded.
    const std::uint8_t results = batch.hasResults        ? kResultsFile
                                 : batch.resultsInFolder ? kResultsInFolder
                                                         : kNoResults;
    w.putUnsigned(results, 1);
    if (results == kResultsFile) writeOutputFile(w, batch.results);
    // The length and the trucks' deflections go along for either kind of results, the file's names
    // only for a results file.
    if (results != kNoResults) {
        w.putUnsigned(batch.resultsBytes, 8);
        writeTruckDeflections(w, batch.truckDeflections);
    }
    writeDesign(w, batch);
}

// Needs the state already read, because the deflections are checked against its spans and points.
// All three codes are checked before one of them decides what is read next.
void readBatch(ImageReader& r, const SharedState& state, BatchHandOver& batch) {
    const auto mode = r.getUnsigned(1, "the batch mode");
    const auto nodal = static_cast<char>(r.getUnsigned(1, "the nodal moments answer"));
    const auto results = r.getUnsigned(1, "the results file");
    if (mode > 2 || results > kResultsInFolder || (nodal != 0 && nodal != 'Y' && nodal != 'N')) {
        throw HandOverRejected("the batch answers are out of range");
    }
    batch.batch = mode != 0;
    batch.quiet = mode == 2;
    batch.nodalMoments = nodal;
    batch.hasResults = results == kResultsFile;
    batch.resultsInFolder = results == kResultsInFolder;
    if (batch.hasResults) readOutputFile(r, batch.results, "the results file");
    if (results != kNoResults) {
        batch.resultsBytes = r.getUnsigned(8, "the length of the results");
        readTruckDeflections(r, state, batch.truckDeflections);
    }
    readDesign(r, batch);
}

// Reads first and judges afterwards, since the rules tie several items together.
void readChannels(ImageReader& r, InputHandOver& input, ReportHandOver& report) {
    input.name = r.getText("the input file's name");
    input.descriptor = static_cast<std::int32_t>(r.getUnsigned(4, "the input descriptor"));
    input.offset = static_cast<std::int64_t>(r.getUnsigned(8, "the input offset"));
    input.line = static_cast<std::int32_t>(r.getUnsigned(4, "the input line"));
    input.rest = r.getText("the rest of the input");
    report.kind = reportKindOf(static_cast<std::uint8_t>(r.getUnsigned(1, "the report's kind")));
    report.descriptor = static_cast<std::int32_t>(r.getUnsigned(4, "the report descriptor"));
    report.name = r.getText("the report's name");
    report.temporaryPath = r.getText("the report's temporary path");
    report.finalPath = r.getText("the report's path");
    report.printerPid = static_cast<std::int32_t>(r.getUnsigned(4, "the lp process"));
    // Descriptor -1: program A read the input whole, its rest is handed over.
    const bool restWithDescriptor = input.descriptor >= 0 && !input.rest.empty();
    if (input.descriptor < -1 || restWithDescriptor || report.descriptor < 0 || input.offset < 0 ||
        input.line < 1) {
        throw HandOverRejected("a channel's descriptor or position is out of range");
    }
    // What a report needs to be closed depends on its kind: a printer its process number, a
    // temporary file both paths, a direct file only the final path.
    const bool complete = report.kind == ReportKind::printer ? report.printerPid > 0
                          : report.kind == ReportKind::temporaryFile
                              ? !report.temporaryPath.empty() && !report.finalPath.empty()
                              : !report.finalPath.empty();
    if (!complete) throw HandOverRejected("the report has neither its file names nor an lp process");
}

// The bits in hexadecimal, so that two reals that differ in the last bit also differ in the text:
// 1.0 gives 3f800000.
std::string bits(float value) {
    std::uint32_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(b));
    return text;
}

// The same for 8 bytes: 1.0 gives 3ff0000000000000. The 16 digits and the closing null fit the 24
// characters.
std::string bits(double value) {
    std::uint64_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(b));
    return text;
}

// Integers are shown in decimal; the overload lets the two templates below take tables of any of
// the three element types.
std::string bits(Int16 value) { return std::to_string(value); }

// One line per array, with its bounds: an Int16 array of 3 and 7 named hingeMember gives
// "hingeMember(1..2): 3 7".
template <class T>
void describeArray(std::string& out, const char* name, const Table1<T>& table) {
    out += name;
    out += "(1.." + std::to_string(table.size()) + "):";
    for (int i = 1; i <= table.size(); ++i) out.append(" ").append(bits(table(i)));
    out += "\n";
}

// A heading with both bounds, then one line per row.
template <class T>
void describeTable(std::string& out, const char* name, const Table2<T>& table) {
    out += name;
    out += "(1.." + std::to_string(table.rows()) + " x 1.." + std::to_string(table.cols()) + "):\n";
    for (int i = 1; i <= table.rows(); ++i) {
        out += " ";
        for (int j = 1; j <= table.cols(); ++j) out.append(" ").append(bits(table(i, j)));
        out += "\n";
    }
}

}  // namespace

// The header is the magic, the version and the length, 16 bytes in all; the checksum takes the
// last 4. decodeHandOver reads the parts in the same order, the batch answers after the state they
// are checked against.
std::vector<unsigned char> encodeHandOver(const HandOverImage& image) {
    ImageWriter w;
    w.bytes().insert(w.bytes().end(), kMagic, kMagic + sizeof kMagic);
    w.putUnsigned(kSharedStateVersion, 4);
    w.putUnsigned(0, 4);  // length, filled in below
    writeState(w, image.state);
    writeChannels(w, image.input, image.report);
    writeBatch(w, image.batch);
    w.putText(image.runFolder);
    w.putUnsigned(image.outputTerminal ? 1 : 0, 1);
    std::vector<unsigned char>& bytes = w.bytes();
    // The 4 added bytes are those of the checksum still to come, so that the length equals the
    // size of the finished image.
    const auto length = static_cast<std::uint32_t>(bytes.size() + 4);
    // The length has to be in place before the checksum is taken, since the checksum covers it
    // too. Offset 12 lies behind 8 bytes of magic and 4 of version.
    for (int i = 0; i < 4; ++i) bytes[12 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(length >> (8 * i));
    // The hash is worked out before putUnsigned adds a byte, so it covers all but itself.
    w.putUnsigned(fnv1a(bytes.data(), bytes.size()), 4);
    return bytes;
}

HandOverImage decodeHandOver(const std::vector<unsigned char>& bytes) {
    // 20 bytes are the header's 16 and the checksum's 4; with fewer, the subtraction and the reads
    // below would have nothing to stand on.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        throw HandOverRejected("no state of ORVALDA1 was handed over");
    }
    ImageReader header(bytes, bytes.size());
    header.skip(8, "the magic");
    const auto version = static_cast<std::uint32_t>(header.getUnsigned(4, "the version"));
    // Checked ahead of the length and the checksum, so that an image of another version is
    // reported as that.
    if (version != kSharedStateVersion) {
        throw HandOverRejected("the state is of version " + std::to_string(version) +
                               ", this ORVALDA2 reads version " + std::to_string(kSharedStateVersion));
    }
    const auto length = static_cast<std::uint32_t>(header.getUnsigned(4, "the length"));
    if (length != bytes.size()) {
        throw HandOverRejected("the state holds " + std::to_string(bytes.size()) + " bytes of " +
                               std::to_string(length));
    }
    const std::size_t body = bytes.size() - 4;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[body + static_cast<std::size_t>(i)]) << (8 * i);
    if (stored != fnv1a(bytes.data(), body)) throw HandOverRejected("the state's checksum does not match");

    // This reader ends at the checksum, so an item that runs too long is refused and cannot take
    // checksum bytes for data.
    ImageReader r(bytes, body);
    r.skip(16, "the header");
    HandOverImage image;
    readState(r, image.state);
    readChannels(r, image.input, image.report);
    readBatch(r, image.state, image.batch);
    image.runFolder = r.getText("the run folder");
    if (image.runFolder.empty()) throw HandOverRejected("the run has no folder for its scratch files");
    const auto terminal = r.getUnsigned(1, "whether standard output is a terminal");
    if (terminal > 1) throw HandOverRejected("standard output's kind is " + std::to_string(terminal));
    image.outputTerminal = terminal == 1;
    // Bytes left over show that the writer put more than was read here, even when every item
    // seemed to fit.
    if (!r.atEnd()) throw HandOverRejected("the state has bytes after its last item");
    return image;
}

// Copies what the model holds. The stiffness is not part of it: setHandedStiffness has to add it
// before the state is encoded, as readState expects a table of 2 x jointCount rows.
SharedState captureSharedState(const BridgeModel& model) {
    SharedState s;
    s.jointCount = model.jointCount;
    s.supportCount = model.supportCount;
    s.springCount = model.springCount;
    s.symmetryJoint = model.symmetryJoint;
    s.spanCount = model.spanCount;
    s.laneFlag = model.laneFlag;
    s.deadLoadFlag = model.deadLoadFlag;
    s.prestressFlag = model.prestressFlag;
    s.settlementFlag = model.settlementFlag;
    s.hingeCount = model.hingeCount;
    s.hingeRatio = model.hingeRatio;
    s.hingeMember = model.hingeMember;
    s.nodalInertia = model.nodalInertia;
    s.jointX = model.jointX;
    s.supportFlag = model.supportFlag;
    s.springStiffness = model.springStiffness;
    s.elasticModulus = model.elasticModulus;
    s.spanJoints = model.spanJoints;
    s.intermediatePoints = model.intermediatePoints;
    return s;
}

// Sets the type together with its table and empties the other one, so that writeState and
// describeSharedState, which go by the type, find the table just given.
void setHandedStiffness(SharedState& state, const Table2<float>& stiffness) {
    state.stiffnessType = HandedRealType::Single;
    state.stiffnessSingle = stiffness;
    state.stiffnessDouble = Table2<double>();
}

void setHandedStiffness(SharedState& state, const Table2<double>& stiffness) {
    state.stiffnessType = HandedRealType::Double;
    state.stiffnessDouble = stiffness;
    state.stiffnessSingle = Table2<float>();
}

// Starts from an empty model, so nothing the caller's model held before is mixed with the handed
// state. The stiffness stays in the state and is not copied.
void restoreBridgeModel(const SharedState& s, BridgeModel& model) {
    model = BridgeModel{};
    model.jointCount = s.jointCount;
    model.supportCount = s.supportCount;
    model.springCount = s.springCount;
    model.symmetryJoint = s.symmetryJoint;
    model.spanCount = s.spanCount;
    model.laneFlag = s.laneFlag;
    model.deadLoadFlag = s.deadLoadFlag;
    model.prestressFlag = s.prestressFlag;
    model.settlementFlag = s.settlementFlag;
    model.hingeCount = s.hingeCount;
    model.hingeRatio = s.hingeRatio;
    model.hingeMember = s.hingeMember;
    model.nodalInertia = s.nodalInertia;
    model.jointX = s.jointX;
    model.supportFlag = s.supportFlag;
    model.springStiffness = s.springStiffness;
    model.elasticModulus = s.elasticModulus;
    model.spanJoints = s.spanJoints;
    model.intermediatePoints = s.intermediatePoints;
    // Titles, truckCount, springFlag and the total length are not handed
    // over and stay empty; the counts are derived again as program A derived
    // them, the shear points from the supports.
    setDerivedCounts(model);
    // Comes last, because it is worked out from the model as restored above.
    model.shearPointCount = shearPointCountOf(model);
}

// Lists the items in the order of writeState, with reals as bits, so two states can be compared
// line by line. The flags stand in brackets to make blanks and an empty flag visible.
std::string describeSharedState(const SharedState& s) {
    std::string out;
    out += "jointCount " + bits(s.jointCount) + "\n";
    out += "supportCount " + bits(s.supportCount) + "\n";
    out += "springCount " + bits(s.springCount) + "\n";
    out += "symmetryJoint " + bits(s.symmetryJoint) + "\n";
    out += "spanCount " + bits(s.spanCount) + "\n";
    out += "laneFlag [" + s.laneFlag + "]\n";
    out += "deadLoadFlag [" + s.deadLoadFlag + "]\n";
    out += "prestressFlag [" + s.prestressFlag + "]\n";
    out += "settlementFlag [" + s.settlementFlag + "]\n";
    out += "hingeCount " + bits(s.hingeCount) + "\n";
    describeArray(out, "hingeRatio", s.hingeRatio);
    describeArray(out, "hingeMember", s.hingeMember);
    describeArray(out, "nodalInertia", s.nodalInertia);
    describeArray(out, "jointX", s.jointX);
    describeArray(out, "supportFlag", s.supportFlag);
    describeArray(out, "springStiffness", s.springStiffness);
    out += "elasticModulus " + bits(s.elasticModulus) + "\n";
    describeTable(out, "spanJoints", s.spanJoints);
    // The heading names the type, so the same matrix in single and in double does not read as
    // equal.
    if (s.stiffnessType == HandedRealType::Double) {
        describeTable(out, "stiffness double", s.stiffnessDouble);
    } else {
        describeTable(out, "stiffness single", s.stiffnessSingle);
    }
    out += "intermediatePoints " + bits(s.intermediatePoints) + "\n";
    return out;
}

}  // namespace bridge
