#pragma once
// Diagnostic ("debug") texts of strings, characters and floats, shared by
// every error message and assertion that quotes a value.

#include <string>
#include <string_view>

namespace quernel::base {

// The text in double quotes with \" \\ \n \r \t \0 escaped and every other
// control character as \u{XX}. Invalid UTF-8 bytes are written as \x{XX}.
std::string debug_quote(std::string_view text);

// One Unicode scalar value in single quotes ('g', '\'', '\n', '\u{1b}').
std::string debug_char(char32_t c);

// A float written so that it reads back: "1.5", "1.0", "-0.0", "1e30", "NaN", "inf".
std::string debug_float(double value);
std::string debug_float(float value);

}  // namespace quernel::base
