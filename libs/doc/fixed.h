#pragma once
// Fixed-point world pixels (24 fraction bits) and the free-pixel geometry of
// pictures and icons built from them.

#include <compare>
#include <cstdint>
#include <expected>
#include <string>

#include "doc/out_of_extent.h"

namespace quernel::doc {

struct FracVal {
  // World pixels times 2^24.
  std::int64_t raw = 0;

  friend constexpr auto operator<=>(FracVal, FracVal) = default;

  static constexpr double SCALE = 16777216.0;  // 2^24

  // Pixels times 2^24 in 64-bit float, truncated toward zero; saturates at
  // the 64-bit limits and NaN gives 0. No range test.
  static FracVal from_pixels(float px);
  // The value in pixels, rounded to the nearest 32-bit float.
  float to_pixels() const;
};

// Within ±2^48 inclusive, else the FixedPoint fault naming the value.
[[nodiscard]] std::expected<FracVal, OutOfExtent> checked(std::int64_t raw);

struct ScreenPoint {
  FracVal x{};
  FracVal y{};
  friend constexpr bool operator==(ScreenPoint, ScreenPoint) = default;
};

struct ScreenSize {
  FracVal w{};
  FracVal h{};
  friend constexpr bool operator==(ScreenSize, ScreenSize) = default;
};

struct ScreenRect {
  ScreenPoint top_left{};
  ScreenSize size{};
  friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
  constexpr bool is_zero() const { return *this == ScreenRect{}; }
};

// "FracVal(25165824)", "ScreenPoint { x: FracVal(0), y: FracVal(0) }", ...
std::string debug_text(FracVal v);
std::string debug_text(ScreenPoint p);
std::string debug_text(ScreenSize s);
std::string debug_text(const ScreenRect& r);

}  // namespace quernel::doc
