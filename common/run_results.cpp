/*
 * Builds the results document of a run as a JSON tree and writes it out at the end. Tables are
 * filled row by row and copied into the section last entered; large sections are written to texts_
 * at once, and the tree keeps only a placeholder that says where the text lies. Program A's tree
 * goes to program B as CBOR, and continued() takes it up again. complete() and stopped() both end
 * in finished(), which writes the tree and copies each text in where its placeholder stands.
 */
#include "common/run_results.h"

#include "common/handed_document.h"

#include <cmath>
#include <stdexcept>
#include <utility>


namespace bridge {

namespace {

// Written into a new document and demanded by continued(), so the two programs of a run must be
// built with the same number.
constexpr int kFormatVersion = 2;

// Takes off blanks only, not tabs or line ends. For "  AB " first is 2 and the last non-blank is
// at 3, so 3 - 2 + 1 = 2 characters are kept; a text of blanks alone gives an empty one.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ResultsJson valueOf(const FieldValue& value) {
    if (const float* real = std::get_if<float>(&value)) {
        // JSON has no infinity or NaN, so either becomes null.
        return std::isfinite(*real) ? ResultsJson(*real) : ResultsJson(nullptr);
    }
    if (const long* whole = std::get_if<long>(&value)) return ResultsJson(static_cast<std::int64_t>(*whole));
    return ResultsJson(trimmed(std::get<std::string>(value)));
}

// What a reader needs to read the numbers: said once, in the document.
ResultsJson conventions() {
    ResultsJson c = ResultsJson::object();
    c["numbers"] =
        "every real is the single-precision value the report rounds to its columns, in the "
        "shortest form that reads back to that value; units are named in each table's units";
    c["moment"] = "positive for tension on the bottom (kN.m)";
    c["shear"] = "positive upward on the left side of a section (kN)";
    c["reaction"] = "positive upward (kN)";
    c["truckPosition"] =
        "maxFrontAxle and minFrontAxle are the front axle's distances from the left end as the "
        "report prints them: for a truck moving right to left the truck length is taken off, "
        "shear and reaction positions of ORVALDA1 are rounded to whole feet, and a moment "
        "extreme below 0.1 kN.ft (0.1 kN.m in ORVALDB) shows 0";
    // Filled apart and added last, so that "concurrent" follows the plain texts: the tree keeps
    // its keys in the order they were added.
    ResultsJson concurrent = ResultsJson::object();
    concurrent["about"] =
        "atMax and atMin of a truck table's row hold the values at the truck position where that "
        "extreme was found (the first position that reached it); frontAxle is that position, "
        "unrounded (m from the left end)";
    concurrent["moments"] =
        "shearLeft and shearRight: the shear just left and just right of the moment point. At a "
        "joint they are the shears of the two member ends that meet there, as the shear table "
        "takes them: left the end of the member on the left (-endShear), right the start of the "
        "member on the right (startShear); they differ by the support reaction and by the load "
        "of an axle standing on the joint, which the end of the member carrying it includes. "
        "Beyond the ends of the bridge (left of joint 1, right of the last joint) they are null. "
        "At an intermediate point: the member's start shear plus the axle loads left of the "
        "point (left) or at and left of it (right); they differ only when an axle stands on the "
        "point";
    concurrent["shears"] =
        "moment: the bending moment at the shear point's joint (the moment table's value at "
        "that joint), which is the same on both sides of it";
    concurrent["reactions"] =
        "reactions: the reaction of every support at that position, in joint order, the "
        "extreme's own among them";
    c["concurrent"] = concurrent;
    return c;
}

// A placeholder's byte string: where its text lies, two 64-bit counts,
// little-endian.
ResultsJson placeholderOf(const SectionTexts::Place& place) {
    // Offset first, then length, lowest byte first, whatever the machine's own byte order. An
    // offset of 300 (0x12C) gives the bytes 2C 01 and six zeros.
    ResultsJson::binary_t::container_type bytes;
    for (const std::uint64_t count : {place.offset, place.length}) {
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>((count >> (8 * i)) & 0xFFu));
    }
    return ResultsJson::binary(std::move(bytes), kSectionTextSubtype);
}

// The reverse of placeholderOf(). Anything but 16 bytes under the section subtype is refused,
// since it would send the copy to an arbitrary place in the texts.
SectionTexts::Place placeOf(const ResultsJson::binary_t& bytes) {
    if (!bytes.has_subtype() || bytes.subtype() != kSectionTextSubtype || bytes.size() != 16) {
        throw std::runtime_error("the results document holds a byte string that stands for no section");
    }
    std::uint64_t counts[2] = {0, 0};
    // Byte 9 goes to counts[1], shifted by 8 bits. The cast to 64 bits comes before the shift,
    // which reaches 56 and would overflow an int.
    for (int i = 0; i < 16; ++i) counts[i / 8] |= static_cast<std::uint64_t>(bytes[static_cast<std::size_t>(i)]) << (8 * (i % 8));
    return SectionTexts::Place{counts[0], counts[1]};
}

// An object's entries are pairs with a constant key, which its vector
// copies, values and all, when it grows: a truck's tables would be copied
// for its deflections. Grown here by moving the values instead.
void roomForOneKeyMore(ResultsJson& object) {
    ResultsJson::object_t& entries = object.get_ref<ResultsJson::object_t&>();
    // With a slot free nothing moves. A full object of 4 entries gets room for 9, an empty one for
    // 1. The swap makes references to the object's values invalid, so callers must look them up
    // again.
    if (entries.size() < entries.capacity()) return;
    ResultsJson::object_t grown;
    grown.reserve(2 * entries.size() + 1);
    for (auto& [key, value] : entries) grown.emplace_back(key, std::move(value));
    entries.swap(grown);
}

}  // namespace

ResultTable::ResultTable(const std::vector<ResultColumn>& columns) {
    table_["units"] = ResultsJson::object();
    for (const ResultColumn& column : columns) {
        names_.push_back(column.name);
        // A column without a unit gets no entry in "units", while its name still takes its place
        // in names_.
        if (!column.unit.empty()) table_["units"][column.name] = column.unit;
    }
    // Set here so that a table without rows is still written with an empty "rows" array.
    table_["rows"] = ResultsJson::array();
}

ResultsJson& ResultTable::add(const std::vector<FieldValue>& values) { return addFrom(0, values); }

ResultsJson& ResultTable::addFrom(std::size_t first, const std::vector<FieldValue>& values) {
    ResultsJson row = ResultsJson::object();
    // Stops at the shorter of the two lists. With 5 columns and first = 3, only the first two
    // values are stored, in columns 3 and 4; columns that get no value are missing from the row,
    // not null.
    for (std::size_t i = 0; i < values.size() && first + i < names_.size(); ++i) {
        row[names_[first + i]] = valueOf(values[i]);
    }
    ResultsJson& rows = table_["rows"];
    rows.push_back(std::move(row));
    // The reference holds only until the next row is added, since the array may then move its
    // rows.
    return rows.back();
}

void ResultTable::addUnit(const std::string& key, const std::string& unit) {
    table_["units"][key] = unit;
}

// Needs a table made from columns: in a default-made or released one "rows" is null, and get_ref
// throws.
void ResultTable::reserve(std::size_t rows) { table_["rows"].get_ref<ResultsJson::array_t&>().reserve(rows); }

ResultsJson& ResultTable::addEmpty(std::size_t keys) {
    ResultsJson row = ResultsJson::object();
    // Only room is made, no key. Filling up to `keys` keys then never makes the row's vector grow,
    // which would copy the values already in it.
    row.get_ref<ResultsJson::object_t&>().reserve(keys);
    ResultsJson& rows = table_["rows"];
    rows.push_back(std::move(row));
    return rows.back();
}

RunResults::RunResults(ResultsJson document) : document_(std::move(document)) {}

RunResults::RunResults(const std::string& program, const std::string& inputFile,
                       const std::string& reportFile) {
    // The order of these assignments is the order of the keys in the written document.
    document_["format"] = "orvald-results";
    document_["formatVersion"] = kFormatVersion;
    ResultsJson& run = document_["run"];
    run["programs"] = ResultsJson::array({program});
    run["inputFile"] = inputFile;
    run["reportFile"] = reportFile;
    // Holds the key's place in "run"; finished() overwrites the value where it stands.
    run["status"] = "running";
    document_["conventions"] = conventions();
}

RunResults RunResults::continued(const std::string& handedOver, const std::string& program) {
    ResultsJson document = readHandedDocument(handedOver);
    // The order of the tests matters: value() throws on anything that is not an object, so
    // is_object() has to come first.
    if (document.is_discarded() || !document.is_object() ||
        document.value("format", std::string()) != "orvald-results" ||
        document.value("formatVersion", 0) != kFormatVersion || !document.contains("run")) {
        throw std::runtime_error("it holds no results of ORVALDA1");
    }
    // Program A's name stays in front. The new object starts with no section entered and an empty
    // truckDeflections_.
    document["run"]["programs"].push_back(program);
    return RunResults(std::move(document));
}

ResultsJson& RunResults::enter(const std::string& key) {
    sectionKey_ = key;
    sectionInArray_ = false;
    ResultsJson& section = document_[key];
    // A section entered before is kept and added to; only a missing key, which the lookup has just
    // made as null, or a value of another kind is replaced.
    if (!section.is_object()) section = ResultsJson::object();
    return section;
}

ResultsJson& RunResults::enterNew(const std::string& arrayKey) {
    sectionKey_ = arrayKey;
    sectionInArray_ = true;
    ResultsJson& array = document_[arrayKey];
    if (!array.is_array()) array = ResultsJson::array();
    // Each call adds an entry, and current() then means the last one; an earlier entry cannot be
    // entered again.
    array.push_back(ResultsJson::object());
    return array.back();
}

ResultsJson& RunResults::current() {
    if (sectionKey_.empty()) return document_;
    // Looked up by key each time instead of kept as a reference, because a new key in the document
    // can move its sections in memory.
    ResultsJson& section = document_[sectionKey_];
    return sectionInArray_ ? section.back() : section;
}

void RunResults::put(const std::string& name, const ResultTable& table) {
    current()[name] = table.json();
}

void RunResults::addConvention(const std::string& key, ResultsJson text) {
    document_["conventions"][key] = std::move(text);
}

void RunResults::recordOptions(ResultsJson options) { document_["run"]["options"] = std::move(options); }

void RunResults::keepSectionTextsIn(const std::string& path) { texts_.keepIn(path); }

void RunResults::putText(const std::string& key, const std::function<void(JsonText&)>& write) {
    // Erased first, so that a key written again moves to the end, and no old value remains if
    // `write` throws. The key is made again only after the text is complete.
    document_.erase(key);
    const SectionTexts::Place place = texts_.add(write);
    document_[key] = placeholderOf(place);
}

void RunResults::putTextInSection(const std::string& name, const std::function<void(JsonText&)>& write) {
    current().erase(name);
    // Done after the erase and before the placeholder's key is added below, so that the new key
    // finds a free slot and the section's other tables are not copied.
    roomForOneKeyMore(current());
    // The value of a key of the document stands at depth 1, of a key of a
    // section at 2, of a key of an array's entry at 3.
    const int depth = sectionKey_.empty() ? 1 : sectionInArray_ ? 3 : 2;
    const SectionTexts::Place place = texts_.add(write, depth);
    current()[name] = placeholderOf(place);
}

// The bytes carry the placeholders, not the texts they point to, and not truckDeflections_. Both
// must reach program B by other ways.
std::string RunResults::handOverBytes() const {
    std::string bytes;
    ResultsJson::to_cbor(document_, bytes);
    return bytes;
}

// Texts are made UTF-8 and zeros unsigned as the text is written
// (common/json_text.h): the texts come from the input data file as its
// bytes (a title or a truck name typed in an editor of code page 437 or
// Latin-1 is no UTF-8, which a JSON document must be), and a computed zero
// may carry the sign of what it came from.
void RunResults::finished(const std::string& status, int exitStatus, const JsonText::Sink& sink) {
    // Status and exit status are set before any text is written, since the sink gets the document
    // in pieces and nothing can be changed afterwards.
    ResultsJson& run = document_["run"];
    run["status"] = status;
    run["exitStatus"] = exitStatus;
    JsonText text(sink);
    // Called for a byte string met in the tree. Placeholders are the only ones allowed there:
    // placeOf() throws on others, and part of the document may have reached the sink by then.
    text.value(document_, [this](const ResultsJson::binary_t& bytes, JsonText& out) {
        texts_.copy(placeOf(bytes), out);
    });
    text.append("\n");
    text.flush();
}

void RunResults::complete(int exitStatus, const JsonText::Sink& sink) { finished("complete", exitStatus, sink); }

void RunResults::stopped(int exitStatus, const std::string& message, const std::string& detail,
                         const JsonText::Sink& sink) {
    ResultsJson& run = document_["run"];
    // The message and the detail must be in the tree before finished() writes it. An empty detail
    // leaves the key out altogether.
    run["stop"] = message;
    if (!detail.empty()) run["detail"] = detail;
    finished("stopped", exitStatus, sink);
}

}  // namespace bridge
