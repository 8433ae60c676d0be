#pragma once
// The procedures' clock: monotonic, read in nanoseconds.

#include <chrono>

namespace quernel::editor::procedures {

using Clock = std::chrono::steady_clock;

inline std::chrono::nanoseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
}

}  // namespace quernel::editor::procedures
