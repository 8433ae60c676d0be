#pragma once
// Reading a decimal number as a 32-bit float, the way picture attributes
// write them: an optional sign, then digits with an optional point and an
// optional exponent ("1", "-2.5", ".5", "3.", "1e-3"), or one of the words
// inf, infinity and nan in any case. Nothing else may surround it.

#include <optional>
#include <string_view>

namespace quernel::paint {

// The correctly rounded value; magnitudes past the float range give an
// infinity of the number's sign, magnitudes below it a zero of that sign.
std::optional<float> parse_f32(std::string_view text);

}  // namespace quernel::paint
