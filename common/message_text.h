#pragma once
// Texts from outside the program (items of the input data file, names typed
// at the console) quoted in a message. Control bytes are shown as \xNN, so
// that nothing raw reaches the terminal or the report; a double quote and a
// backslash in the text are shown as \" and \\, so that the quotes around
// the text are the only bare ones and a name holding quotes still reads as
// one name. An item is cut to kQuotedItemLength characters followed by
// "...", so that a runaway item does not fill the console.

#include <string>

namespace bridge {

inline constexpr std::size_t kQuotedItemLength = 40;

// "text" in double quotes, cut and escaped.
std::string quotedItem(const std::string& text);
// "text" in double quotes, escaped but whole (a file name must stay
// recognisable).
std::string quotedName(const std::string& text);

}  // namespace bridge
