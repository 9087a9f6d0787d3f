#pragma once
// The printer's IBM PC character set (code page 437): bytes 128 to 255 are
// graphic characters and letters, shown here as their Unicode characters.

#include <string>
#include <string_view>

namespace bridge::report {

// The UTF-8 text of one byte from 128 to 255.
const std::string& cp437ToUtf8(unsigned char byte);

// A text of the report's bytes (the marks the programs print) in UTF-8.
std::string cp437TextToUtf8(std::string_view bytes);

}  // namespace bridge::report
