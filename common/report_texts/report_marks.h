#pragma once
// Printer control sequences (ESC/P) and code page 437 graphic marks that the
// reports send unchanged to the printer or into the report file.

#include <string>

namespace bridge {

inline const std::string kBoldOn = "\x1b" "E";
inline const std::string kBoldOff = "\x1b" "F";
inline const std::string kUnderlineOn = "\x1b" "-1";
inline const std::string kUnderlineOff = "\x1b" "-0";
inline const std::string kShearSignMark = "\xf4 \xdb\xdb \xf5";
inline const std::string kArrowRight = "\xaf ";
inline const std::string kArrowLeft = "\xae ";

}  // namespace bridge
