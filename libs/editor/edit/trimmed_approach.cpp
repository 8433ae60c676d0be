/*
 * Copies a wire's corners less its stale approach at one end, trimming at most two unlocked
 * corners from that end.
 */
#include "editor/edit/trimmed_approach.h"

namespace quernel::editor::edit {

std::vector<doc::Waypoint> trimmed_approach(std::span<const doc::Waypoint> corners, WireEnd end) {
  const std::size_t n = corners.size();
  if (n == 0) return {};
  // Index i counts inward from the chosen end.
  const auto at = [&](std::size_t i) -> const doc::Waypoint& { return end == WireEnd::To ? corners[n - 1 - i] : corners[i]; };
  std::size_t drop = 0;
  // For example, an unlocked end corner followed by a locked one gives drop 1, and a locked end
  // corner gives 0.
  if (!at(0).locked) drop = (n >= 2 && !at(1).locked) ? 2 : 1;
  const auto kept = corners.size() - drop;
  const auto first = end == WireEnd::To ? corners.begin() : corners.begin() + static_cast<std::ptrdiff_t>(drop);
  return std::vector<doc::Waypoint>(first, first + static_cast<std::ptrdiff_t>(kept));
}

}  // namespace quernel::editor::edit
