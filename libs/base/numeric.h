#pragma once
// The one place where floating-point values become integers.
//
// A plain static_cast of an out-of-range float or of NaN is undefined
// behaviour; the engine wants saturation instead: values at or above the
// type's top give its maximum, values below its bottom give its minimum,
// and NaN gives 0. The value is truncated toward zero first.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace quernel::base {

template <std::integral Int, std::floating_point Float>
constexpr Int saturating_cast(Float value) noexcept {
  if (std::isnan(value)) return 0;
  // The bounds as floats: the minimum of a signed type and max + 1 of any
  // type are powers of two and therefore exact in every float format.
  constexpr long double lo = static_cast<long double>(std::numeric_limits<Int>::min());
  constexpr long double hi_excl = static_cast<long double>(std::numeric_limits<Int>::max()) + 1.0L;
  const long double v = static_cast<long double>(value);
  if (v >= hi_excl) return std::numeric_limits<Int>::max();
  if (v < lo) return std::numeric_limits<Int>::min();
  // Within range: truncation toward zero is defined (and exact for -0.x).
  const long double t = std::trunc(v);
  if (t < lo) return std::numeric_limits<Int>::min();
  return static_cast<Int>(t);
}

// Rounds half away from zero, then saturates (NaN gives 0).
template <std::integral Int, std::floating_point Float>
constexpr Int saturating_round(Float value) noexcept {
  return saturating_cast<Int>(std::round(value));
}

// Narrows a 64-bit integer to another integer type, clamping to its range.
// Used where a sum computed in 64 bits must be stored back in 32.
template <std::integral Int>
constexpr Int saturating_narrow(std::int64_t value) noexcept {
  if (std::cmp_less(value, std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (std::cmp_greater(value, std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

}  // namespace quernel::base
