#include "report_tool/results_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report_tool/report_error.h"

namespace bridge::report {

namespace {

constexpr const char* kFormat = "orvald-results";
constexpr const char* kInfluenceLines = "influenceLines";

// Builds the document as the parser reads it, as the library's own
// document builder does, but sends the influence lines' load positions and
// ordinates to plain arrays of numbers (or nowhere) in place of the
// document: a number in the document takes four times the room of a float.
class ResultsBuilder {
public:
    explicit ResultsBuilder(const InfluenceWanted& wanted, ResultsDocument& out) : wanted_(wanted), out_(out) {}

    bool null() {
        if (collecting_) return collect(std::numeric_limits<float>::quiet_NaN(), 0);
        place(nullptr);
        return true;
    }
    bool boolean(bool value) {
        if (collecting_) return notANumber("true or false");
        place(value);
        return true;
    }
    bool number_integer(ResultsJson::number_integer_t value) {
        if (collecting_) return collect(static_cast<float>(value), static_cast<double>(value));
        place(value);
        return true;
    }
    bool number_unsigned(ResultsJson::number_unsigned_t value) {
        if (collecting_) return collect(static_cast<float>(value), static_cast<double>(value));
        place(value);
        return true;
    }
    bool number_float(ResultsJson::number_float_t value, const std::string&) {
        if (collecting_) return collect(static_cast<float>(value), value);
        place(value);
        return true;
    }
    bool string(std::string& value) {
        if (collecting_) return notANumber("a text");
        place(std::move(value));
        return true;
    }
    bool binary(ResultsJson::binary_t&) { return fail("binary data, which no JSON text holds"); }
    bool start_object(std::size_t) {
        if (collecting_) return notANumber("an object");
        open(ResultsJson::object());
        return true;
    }
    bool key(std::string& key) {
        key_ = std::move(key);
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        if (collecting_) return notANumber("an array");
        if (startsCollecting()) return true;
        open(ResultsJson::array());
        return true;
    }
    bool end_array() {
        if (collecting_) {
            collecting_ = false;
            return true;
        }
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& error) {
        // The library's message starts with its own code in brackets.
        std::string what = error.what();
        if (!what.empty() && what.front() == '[') what = what.substr(what.find(']') + 1);
        while (!what.empty() && what.front() == ' ') what.erase(0, 1);
        return fail("byte " + std::to_string(byte) + ": " + what);
    }

    const std::string& failure() const { return failure_; }
    ResultsJson& root() { return root_; }

private:
    bool fail(std::string message) {
        failure_ = std::move(message);
        return false;
    }
    bool notANumber(const std::string& found) {
        return fail(collectedItem_ + ": expected numbers (or null), found " + found);
    }

    // Puts a value where the parser stands: the root, the next element of
    // an array, or the member of an object under the key just read.
    ResultsJson* place(ResultsJson value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        ResultsJson& container = *stack_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        ResultsJson& member = container[key_];
        member = std::move(value);
        return &member;
    }
    void open(ResultsJson container) {
        const std::string key = !stack_.empty() && stack_.back()->is_object() ? key_ : std::string();
        stack_.push_back(place(std::move(container)));
        keys_.push_back(key);
        if (stack_.size() == 2 && key == kInfluenceLines) out_.hasInfluenceLines = true;
    }

    // An influence line family's line: its family, or none.
    bool familyOfOpenLine(InfluenceFamily& family) const {
        if (stack_.size() != 4 || keys_[1] != kInfluenceLines || !stack_[2]->is_array()) return false;
        for (const InfluenceFamily f : kInfluenceFamilies) {
            if (keys_[2] == influenceKey(f)) {
                family = f;
                return true;
            }
        }
        return false;
    }

    // Whether the array that starts is the load positions or a line's
    // ordinates: then its numbers go to `target_` (or nowhere).
    bool startsCollecting() {
        if (stack_.size() == 2 && keys_[1] == kInfluenceLines && key_ == "loadPositions") {
            collecting_ = true;
            positions_ = true;
            target_ = nullptr;
            collectedItem_ = "influenceLines.loadPositions";
            out_.loadPositions.clear();
            return true;
        }
        InfluenceFamily family{};
        if (key_ != "ordinates" || !familyOfOpenLine(family)) return false;
        const std::size_t line = stack_[2]->size() - 1;
        auto& lines = out_.ordinates[static_cast<std::size_t>(family)];
        if (lines.size() <= line) lines.resize(line + 1);
        collecting_ = true;
        positions_ = false;
        target_ = keeps(*stack_[3]) ? &lines[line] : nullptr;
        if (target_ != nullptr) target_->clear();
        collectedItem_ = std::string(kInfluenceLines) + "." + influenceKey(family) + "[" + std::to_string(line) +
                         "].ordinates";
        return true;
    }

    // A line is kept when it is asked for: by its joint, where the line
    // says its joint before its ordinates (the programs write it so); a
    // line that does not is kept, to be sorted out afterwards.
    bool keeps(const ResultsJson& line) const {
        switch (wanted_.lines) {
            case InfluenceWanted::Lines::None: return false;
            case InfluenceWanted::Lines::All: return true;
            case InfluenceWanted::Lines::OfJoints: break;
        }
        const auto joint = line.find("joint");
        if (joint == line.end()) return true;
        return joint->is_number_integer() && wanted_.wants(joint->get<int>());
    }

    bool collect(float ordinate, double position) {
        if (positions_) {
            out_.loadPositions.push_back(position);
        } else if (target_ != nullptr) {
            target_->push_back(ordinate);
        }
        return true;
    }

    const InfluenceWanted& wanted_;
    ResultsDocument& out_;
    ResultsJson root_;
    std::vector<ResultsJson*> stack_;  // the open objects and arrays
    std::vector<std::string> keys_;    // the key each stands under ("" in an array)
    std::string key_;                  // the key of the member read next
    bool collecting_ = false;
    bool positions_ = false;
    std::vector<float>* target_ = nullptr;
    std::string collectedItem_;
    std::string failure_;
};

// What the document must be to be read at all.
void checkFormat(const ResultsJson& document) {
    if (!document.is_object()) throw ResultsError("the JSON document is not an object: expected a results file");
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get<std::string>() != kFormat) {
        throw ResultsError("\"format\": expected \"orvald-results\": not a results file of these programs");
    }
    // Version 1 wrote the modulus and the jacking force otherwise, neither
    // of them in a table.
    const auto version = document.find("formatVersion");
    if (version == document.end() || !version->is_number_integer() || version->get<int>() < 1 ||
        version->get<int>() > 2) {
        throw ResultsError("\"formatVersion\": expected 1 or 2, the versions this tool reads");
    }
    if (!document.contains("run") || !document.contains("model")) {
        throw ResultsError("expected the objects \"run\" and \"model\" of a results file");
    }
}

// Every line kept has an ordinate per load position; the lines of joints
// not asked for, kept because they named their joint late, go.
void checkInfluenceLines(ResultsDocument& results, const InfluenceWanted& wanted) {
    if (!results.hasInfluenceLines) return;
    const ResultsJson& section = results.document[kInfluenceLines];
    for (const InfluenceFamily family : kInfluenceFamilies) {
        auto& lines = results.ordinates[static_cast<std::size_t>(family)];
        const auto described = section.find(influenceKey(family));
        const std::size_t count = described != section.end() && described->is_array() ? described->size() : 0;
        lines.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            std::vector<float>& line = lines[k];
            if (line.empty()) continue;
            const ResultsJson& about = (*described)[k];
            const auto joint = about.is_object() ? about.find("joint") : about.end();
            const bool jointWanted =
                joint != about.end() && joint->is_number_integer() && wanted.wants(joint->get<int>());
            if (wanted.lines == InfluenceWanted::Lines::OfJoints && !jointWanted) {
                std::vector<float>().swap(line);
                continue;
            }
            if (line.size() != results.loadPositions.size()) {
                throw ResultsError(std::string(kInfluenceLines) + "." + influenceKey(family) + "[" +
                                   std::to_string(k) + "].ordinates: " + std::to_string(line.size()) +
                                   " ordinates, expected one for each of the " +
                                   std::to_string(results.loadPositions.size()) + " load positions");
            }
        }
    }
}

template <class Input>
ResultsDocument readFrom(Input&& input, const InfluenceWanted& wanted) {
    ResultsDocument results;
    ResultsBuilder builder(wanted, results);
    if (!ResultsJson::sax_parse(std::forward<Input>(input), &builder)) throw ResultsError(builder.failure());
    results.document = std::move(builder.root());
    checkFormat(results.document);
    checkInfluenceLines(results, wanted);
    return results;
}

}  // namespace

const char* influenceKey(InfluenceFamily family) {
    switch (family) {
        case InfluenceFamily::Moments: return "moments";
        case InfluenceFamily::ShearsLeft: return "shearsLeft";
        case InfluenceFamily::ShearsRight: return "shearsRight";
        case InfluenceFamily::Reactions: break;
    }
    return "reactions";
}

bool InfluenceWanted::wants(int joint) const {
    switch (lines) {
        case Lines::None: return false;
        case Lines::All: return true;
        case Lines::OfJoints: break;
    }
    return std::find(joints.begin(), joints.end(), joint) != joints.end();
}

ResultsDocument readResults(std::istream& in, const InfluenceWanted& wanted) { return readFrom(in, wanted); }

ResultsDocument readResultsText(const std::string& text, const InfluenceWanted& wanted) {
    return readFrom(text, wanted);
}

}  // namespace bridge::report
