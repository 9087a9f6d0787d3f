#pragma once
// An item of a results document with its path ("trucks[1].moments"), so
// that one that is missing or not what it should be is named in the
// message: ResultsError "trucks[1].moments.rows[3].maxMoment: expected a
// number, found a text".

#include <cstddef>
#include <string>

#include "report_tool/results_reader.h"

namespace bridge::report {

class ResultsItem {
public:
    ResultsItem(const ResultsJson& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    const ResultsJson& json() const { return *value_; }

    bool has(const std::string& key) const;  // an object with that member, null or not
    bool isNull() const { return value_->is_null(); }
    // The member (ResultsError when missing or when this is no object).
    ResultsItem at(const std::string& key) const;
    // The element of an array (ResultsError when this is no array).
    ResultsItem at(std::size_t index) const;
    std::size_t size() const;  // of an array (ResultsError otherwise)

    double number() const;
    long integer() const;
    std::string text() const;
    bool flag() const;
    // A table's rows: the array "rows" of the object.
    ResultsItem rows() const { return at("rows"); }

    // The cell of a table the tool writes: a number in its shortest form, a
    // whole number, a text as it is, "true" or "false"; null as an empty
    // cell.
    std::string cell() const;
    // The cell of a column with a unit: a number, or null (empty).
    std::string numberCell() const;

    [[noreturn]] void fail(const std::string& expected) const;

private:
    const ResultsJson* value_;
    std::string path_;
};

// A number in the shortest form that reads back to it ("30.000002", "0.5").
std::string shortestText(double value);
std::string shortestText(float value);

}  // namespace bridge::report
