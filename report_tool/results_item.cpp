/*
 * Walks a parsed JSON document one step at a time, each step checking the kind of value and
 * extending the path that error messages name. The at() calls lead from the root to a member or
 * element, and the typed readers or the cell functions then take its value or throw ResultsError.
 * An item only points into the document, which must therefore outlive it.
 */
#include "report_tool/results_item.h"

#include <charconv>
#include <cmath>

#include "report_tool/report_error.h"

namespace bridge::report {

namespace {

std::string kindOf(const ResultsJson& value) {
    switch (value.type()) {
        case ResultsJson::value_t::null: return "null";
        case ResultsJson::value_t::object: return "an object";
        case ResultsJson::value_t::array: return "an array";
        case ResultsJson::value_t::string: return "a text";
        case ResultsJson::value_t::boolean: return "true or false";
        case ResultsJson::value_t::number_integer:
        case ResultsJson::value_t::number_unsigned: return "a whole number";
        case ResultsJson::value_t::number_float: return "a number";
        default: break;
    }
    return "binary data";
}

template <class Real>
std::string shortest(Real value) {
    if (value == 0) return "0";  // never "-0"
    char buffer[64];
    // Without a format or precision, to_chars writes the fewest digits that read back to the same
    // value of that type. Hence the template: the float 0.1 gives "0.1", but widened to double it
    // would give "0.10000000149011612".
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no closing zero, so the length comes from the end pointer.
    return std::string(buffer, done.ptr);
}

}  // namespace

std::string shortestText(double value) { return shortest(value); }
std::string shortestText(float value) { return shortest(value); }

void ResultsItem::fail(const std::string& expected) const {
    throw ResultsError(path_ + ": expected " + expected + ", found " + kindOf(*value_));
}

bool ResultsItem::has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

ResultsItem ResultsItem::at(const std::string& key) const {
    if (!value_->is_object()) fail("an object with \"" + key + "\"");
    const auto found = value_->find(key);
    // An empty path is the root's, so its members start without a dot: "trucks", then "trucks[1]",
    // then "trucks[1].moments".
    const std::string path = path_.empty() ? key : path_ + "." + key;
    if (found == value_->end()) throw ResultsError(path + ": missing");
    return ResultsItem(*found, path);
}

ResultsItem ResultsItem::at(std::size_t index) const {
    if (!value_->is_array()) fail("an array");
    // Tested here because the library's own [] does not check the index of a constant array.
    if (index >= value_->size()) {
        throw ResultsError(path_ + "[" + std::to_string(index) + "]: missing (the array has " +
                           std::to_string(value_->size()) + " elements)");
    }
    return ResultsItem((*value_)[index], path_ + "[" + std::to_string(index) + "]");
}

std::size_t ResultsItem::size() const {
    if (!value_->is_array()) fail("an array");
    return value_->size();
}

double ResultsItem::number() const {
    if (!value_->is_number()) fail("a number");
    return value_->get<double>();
}

long ResultsItem::integer() const {
    // True for signed and unsigned whole numbers alike; 3.0 is stored as a float and is refused.
    if (!value_->is_number_integer()) fail("a whole number");
    return value_->get<long>();
}

std::string ResultsItem::text() const {
    if (!value_->is_string()) fail("a text");
    return value_->get<std::string>();
}

bool ResultsItem::flag() const {
    if (!value_->is_boolean()) fail("true or false");
    return value_->get<bool>();
}

std::string ResultsItem::cell() const {
    switch (value_->type()) {
        case ResultsJson::value_t::null: return "";
        case ResultsJson::value_t::string: return value_->get<std::string>();
        case ResultsJson::value_t::boolean: return value_->get<bool>() ? "true" : "false";
        case ResultsJson::value_t::number_integer: return std::to_string(value_->get<long>());
        case ResultsJson::value_t::number_unsigned: return std::to_string(value_->get<unsigned long>());
        case ResultsJson::value_t::number_float: return shortestText(value_->get<double>());
        default: break;
    }
    // Objects and arrays end here; fail() never returns, so no value is needed after it.
    fail("a number, a text, true or false, or null");
}

std::string ResultsItem::numberCell() const {
    // Refuses the texts and booleans that cell() alone would accept.
    if (!value_->is_null() && !value_->is_number()) fail("a number or null");
    return cell();
}

}  // namespace bridge::report
