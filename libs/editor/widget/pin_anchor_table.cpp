#include "editor/widget/pin_anchor_table.h"

#include <algorithm>
#include <cstddef>

namespace quernel::editor::widget {

namespace {

// An array up to the largest id costs at most this many slots per anchor
// (and a few to start with) before a hash map serves.
constexpr std::uint64_t SLOTS_PER_ANCHOR = 4;
constexpr std::uint64_t SLOTS_ALWAYS = 1024;

}  // namespace

PinAnchorTable::PinAnchorTable(std::span<const std::pair<doc::PinId, geom::Pos2>> anchors) {
  std::uint64_t largest = 0;
  for (const auto& [id, pos] : anchors) largest = std::max<std::uint64_t>(largest, id.value);
  if (largest >= SLOTS_PER_ANCHOR * anchors.size() + SLOTS_ALWAYS) {
    dense_ = false;
    map_.reserve(anchors.size());
    for (const auto& [id, pos] : anchors) map_.emplace(id, pos);
    return;
  }
  const std::size_t slots = anchors.empty() ? 0 : static_cast<std::size_t>(largest) + 1;
  present_.assign(slots, 0);
  at_.resize(slots);
  for (const auto& [id, pos] : anchors) {
    if (present_[id.value] != 0) continue;
    present_[id.value] = 1;
    at_[id.value] = pos;
  }
}

std::optional<geom::Pos2> PinAnchorTable::find(doc::PinId id) const {
  if (dense_) {
    if (id.value < present_.size() && present_[id.value] != 0) return at_[id.value];
    return std::nullopt;
  }
  const auto it = map_.find(id);
  if (it == map_.end()) return std::nullopt;
  return it->second;
}

}  // namespace quernel::editor::widget
