#include "editor/widget/wires/pin_anchor_table.h"

#include <algorithm>
#include <cstddef>

#include "router/bucket_order.h"

namespace quernel::editor::widget {

PinAnchorTable::PinAnchorTable(std::span<const std::pair<doc::PinId, geom::Pos2>> anchors) {
  std::uint64_t largest = 0;
  for (const auto& [id, pos] : anchors) largest = std::max<std::uint64_t>(largest, id.value);
  // An array up to the largest id, as long as ids are few enough to count
  // into a slot each; else a hash map.
  if (!router::few_enough_buckets(0, static_cast<std::int64_t>(largest), anchors.size())) {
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
