#pragma once
// The printer's IBM PC character set (code page 437), the report's: bytes
// 128 to 255 are graphic characters and letters, shown here as their
// Unicode characters. The report tool reads the report's marks through it,
// and a batch run's results file reads through it every text of the input
// that is not UTF-8 already.

#include <string>
#include <string_view>

namespace bridge {

// The UTF-8 text of one byte from 128 to 255.
const std::string& cp437ToUtf8(unsigned char byte);

// A text of the report's bytes (the marks the programs print) in UTF-8.
std::string cp437TextToUtf8(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate, nothing beyond U+10FFFF.
bool isUtf8(std::string_view bytes);

// `bytes` as it is when it is UTF-8 already, else read as code page 437.
std::string utf8Text(std::string_view bytes);

}  // namespace bridge
