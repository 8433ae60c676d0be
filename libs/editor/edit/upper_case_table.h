#pragma once
// The Unicode upper-case mapping as data, generated from the character
// database by scripts/gen_upper_case.py. Read it through upper_case.h.

#include <array>
#include <cstdint>
#include <span>

namespace quernel::editor::edit {

// Every `stride`-th character from `first` to `last` maps to itself plus
// `delta`.
struct UpperRun {
  char32_t first;
  char32_t last;
  std::uint8_t stride;
  std::int32_t delta;
};

// A character whose upper case is two or three characters (0 pads).
struct UpperSeveral {
  char32_t from;
  std::array<char32_t, 3> to;
};

// Both ascending and without overlaps; no character is in both.
std::span<const UpperRun> upper_runs();
std::span<const UpperSeveral> upper_several();

}  // namespace quernel::editor::edit
