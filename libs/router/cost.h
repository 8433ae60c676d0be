#pragma once
// Routing costs: signed 64-bit fixed point with 24 fraction bits, so that
// 1 << 24 is 1.0, the cost of one cell of plain channel.

#include <compare>
#include <cstdint>
#include <limits>
#include <string>

namespace quernel::router {

struct Cost {
  std::int64_t raw = 0;
  friend constexpr auto operator<=>(Cost, Cost) = default;
};

inline constexpr Cost COST_ONE{std::int64_t{1} << 24};
// What every solved wire leaves on each lattice edge under it, per cell.
inline constexpr Cost WIRE_COST{10 * (std::int64_t{1} << 24)};

// Sums that would leave the 64-bit range stop at its ends, so that a cost
// never turns negative by wrapping.
constexpr Cost saturating_add(Cost a, Cost b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a.raw, b.raw, &sum)) return Cost{sum};
  // Only sums of two of one sign leave the range, on that sign's side.
  return Cost{b.raw > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min()};
}

// Two's-complement sums, for running totals that later subtract exactly what
// they added.
constexpr Cost wrapping_add(Cost a, Cost b) {
  return Cost{static_cast<std::int64_t>(static_cast<std::uint64_t>(a.raw) +
                                        static_cast<std::uint64_t>(b.raw))};
}
constexpr Cost wrapping_sub(Cost a, Cost b) {
  return Cost{static_cast<std::int64_t>(static_cast<std::uint64_t>(a.raw) -
                                        static_cast<std::uint64_t>(b.raw))};
}

Cost weighted_cells_in_floats(Cost weight, std::int64_t cells);

// weight * cells, as the product of two 64-bit floats converted to a cost
// with saturation (NaN cannot occur). Below 2^53 that product is exact, so
// integer arithmetic gives the same value faster where it surely stays below.
inline Cost weighted_cells(Cost weight, std::int64_t cells) {
  constexpr std::int64_t weight_limit = std::int64_t{1} << 40;
  constexpr std::int64_t cells_limit = std::int64_t{1} << 13;
  if (cells >= 0 && cells < cells_limit && weight.raw > -weight_limit && weight.raw < weight_limit) {
    return Cost{weight.raw * cells};
  }
  return weighted_cells_in_floats(weight, cells);
}

// "Cost(16777216)".
std::string debug_text(Cost c);

}  // namespace quernel::router
