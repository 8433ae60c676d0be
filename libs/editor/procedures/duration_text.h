#pragma once
// How the procedures print a duration: in the largest unit that keeps a
// whole part (s, ms, µs), with three decimals, or in whole nanoseconds
// below a microsecond: "6.412ms", "1.250s", "512ns". The digits are cut,
// not rounded, so the text never claims more than was measured.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quernel::editor::procedures {

std::string duration_text(std::chrono::nanoseconds d);

// A duration so printed at the start of a text, and the text after it.
struct ReadDuration {
  std::chrono::nanoseconds value;
  std::string_view rest;
};

// Null when the text does not start with one (a sign, a missing digit, an
// unknown unit, or more than the nanoseconds hold).
std::optional<ReadDuration> read_duration_text(std::string_view text);

}  // namespace quernel::editor::procedures
