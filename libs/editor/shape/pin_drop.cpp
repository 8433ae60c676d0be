/*
 * Picks the pin slot a drop lands on by turning the drop's world y into a fractional row count
 * below the block's first pin row. It takes the nearer of the two neighbouring slots, or the other
 * when a pin on the same side already holds it. Anything that cannot be a slot gives no candidate:
 * a NaN y, a row beyond `uint32_t`, or a row that does not fit the block's height.
 */
#include "editor/shape/pin_drop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geom/grid.h"

namespace quernel::editor::shape {

std::optional<doc::PinSlot> pin_drop_candidate(const geom::Rect& block, std::span<const BlockPin> pins,
                                               PinDrop drop) {
  // The rows below the first, in 64-bit float.
  constexpr double first_row = geom::grid::FIRST_PIN_ROW;
  constexpr double pitch = geom::grid::LADDER_STEP;
  // With the block at y 0, a drop a quarter pitch below the row of slot 1 gives rows 1.25.
  const double rows = (static_cast<double>(drop.y) - block.min.y - first_row) / pitch;
  // A NaN y would poison every comparison below, so it offers nothing.
  if (std::isnan(rows)) return std::nullopt;
  // Drops above the first row give negative rows and are clamped to 0, making them fall between
  // slots 0 and 1.
  const double floor_rows = std::max(0.0, std::floor(rows));
  const auto upper_bound_slot = static_cast<double>(UINT32_MAX - 1);
  // Keeps the cast defined and leaves room for `lower + 1` without wrapping.
  if (floor_rows > upper_bound_slot) return std::nullopt;
  const auto lower = static_cast<std::uint32_t>(floor_rows);
  const std::uint32_t upper = lower + 1;
  // A tie, exactly halfway between two rows, goes to the lower slot.
  const bool lower_nearer = rows - floor_rows <= 0.5;
  const std::uint32_t nearer = lower_nearer ? lower : upper;
  const std::uint32_t other = lower_nearer ? upper : lower;

  const auto held = [&](std::uint32_t slot) {
    return std::any_of(pins.begin(), pins.end(), [&](const BlockPin& p) {
      // Entries without a pin record are skipped, and pins on the other side never block a slot.
      return p.pin != nullptr && p.pin->slot.side == drop.side && p.pin->slot.offset == slot;
    });
  };
  std::optional<std::uint32_t> slot;
  if (!held(nearer)) {
    slot = nearer;
  } else if (!held(other)) {
    slot = other;
  }
  if (!slot) return std::nullopt;
  // The slot must fit in the height: in the tests a 300 px block takes slot 6 but refuses slot 7.
  if (pitch * static_cast<double>(*slot) > static_cast<double>(block.height())) return std::nullopt;
  return doc::PinSlot{drop.side, *slot};
}

}  // namespace quernel::editor::shape
