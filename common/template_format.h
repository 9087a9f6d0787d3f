#pragma once
// Report templates: '#' is a digit position, '.' the decimal point of a
// numeric field, a pair of backslashes with n blanks between them a text
// field n + 2 wide. Every other character is printed unchanged. The values
// fill the fields from left to right.

#include <string>
#include <variant>
#include <vector>

namespace bridge {

// One value for a template field: a real, an integer or a text.
using FieldValue = std::variant<float, long, std::string>;

// Formats `values` through `tmpl`. The number of values must equal the
// number of fields (a mismatch is a program fault: std::logic_error).
std::string formatTemplate(const std::string& tmpl, const std::vector<FieldValue>& values);

}  // namespace bridge
