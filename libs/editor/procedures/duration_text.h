#pragma once
// How the procedures print a duration: in the largest unit that keeps a
// whole part (s, ms, µs), with three decimals, or in whole nanoseconds
// below a microsecond: "6.412ms", "1.250s", "512ns". The digits are cut,
// not rounded, so the text never claims more than was measured.

#include <chrono>
#include <string>

namespace quernel::editor::procedures {

std::string duration_text(std::chrono::nanoseconds d);

}  // namespace quernel::editor::procedures
