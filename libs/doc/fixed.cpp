/*
 * Converts between float pixels and fixed-point values with 24 fraction bits, checks raw values
 * against the screen range, and formats points, sizes and rects for diagnostics.
 */
#include "doc/fixed.h"

#include <fmt/format.h>

#include "base/debug_struct.h"
#include "base/numeric.h"

namespace quernel::doc {

FracVal FracVal::from_pixels(float px) {
  // The product is taken in double: 1.5 px × 2^24 is exactly 25165824, and saturating_cast clamps
  // values outside the 64-bit range.
  return FracVal{base::saturating_cast<std::int64_t>(static_cast<double>(px) * SCALE)};
}

float FracVal::to_pixels() const { return static_cast<float>(static_cast<double>(raw) / SCALE); }

std::expected<FracVal, OutOfExtent> checked(std::int64_t raw) {
  // The bounds are inclusive: ±2^48 passes, while 2^48 + 1 and anything below −2^48 fail with the
  // raw value named.
  if (raw < -SCREEN_RANGE || raw > SCREEN_RANGE) return std::unexpected(OutOfExtent{OutOfExtent::FixedPoint{raw}});
  return FracVal{raw};
}

std::string debug_text(FracVal v) { return fmt::format("FracVal({})", v.raw); }

std::string debug_text(ScreenPoint p) {
  return base::DebugStruct("ScreenPoint").field("x", debug_text(p.x)).field("y", debug_text(p.y)).finish();
}

std::string debug_text(ScreenSize s) {
  return base::DebugStruct("ScreenSize").field("w", debug_text(s.w)).field("h", debug_text(s.h)).finish();
}

std::string debug_text(const ScreenRect& r) {
  return base::DebugStruct("ScreenRect")
      .field("top_left", debug_text(r.top_left))
      .field("size", debug_text(r.size))
      .finish();
}

}  // namespace quernel::doc
