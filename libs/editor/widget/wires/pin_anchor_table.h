#pragma once
// Anchors by pin id, for looking up both ends of every wire of a scope: an
// array indexed by id where the ids are dense, as documents number them,
// else a hash map. Where an id is given twice the first stands.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/id.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

class PinAnchorTable {
 public:
  // From the anchors in the order given.
  explicit PinAnchorTable(std::span<const std::pair<doc::PinId, geom::Pos2>> anchors);

  std::optional<geom::Pos2> find(doc::PinId id) const;

 private:
  bool dense_ = true;
  // Dense: per id, whether it has an anchor, and where.
  std::vector<std::uint8_t> present_;
  std::vector<geom::Pos2> at_;
  // Sparse ids.
  std::unordered_map<doc::PinId, geom::Pos2> map_;
};

}  // namespace quernel::editor::widget
