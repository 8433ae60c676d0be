#pragma once
// How many frames the route-tool timing measures: the environment variable
// BENCH_FRAMES as an unsigned 32-bit decimal (one optional leading "+"),
// 5 when it is unset or does not read as one. "0" is zero frames.

#include <cstdint>

namespace quernel::editor::procedures {

inline constexpr std::uint32_t DEFAULT_BENCH_FRAMES = 5;

// The count a value of the variable gives; null stands for unset.
std::uint32_t bench_frames(const char* value);

// The count the process environment gives.
std::uint32_t bench_frames_from_environment();

}  // namespace quernel::editor::procedures
