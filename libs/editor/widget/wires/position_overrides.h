#pragma once
// Hypothetical geometry for one wire solve: shapes standing at supposed
// world rectangles and block pins standing in supposed slots. Previews and
// re-solves ask anchors and routers under it before anything is committed.

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "base/first_entry.h"
#include "doc/id.h"
#include "doc/pin_slot.h"
#include "editor/shape/shape_id.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

// Borrowed for one call. The first entry naming a shape (kind and id) or a
// pin wins; both lists empty stand for the document as it reads. Slot
// entries for ports are ignored. The lists mostly hold the handful of
// shapes or pins one gesture moves, so single lookups scan them; a caller
// asking for every shape or pin of a scope asks `OverridesByKey`.
struct PositionOverrides {
  std::span<const std::pair<shape::ShapeId, geom::Rect>> rects{};
  std::span<const std::pair<doc::PinId, doc::PinSlot>> slots{};

  std::optional<geom::Rect> rect(shape::ShapeId id) const {
    const auto it = std::find_if(rects.begin(), rects.end(), [id](const auto& entry) { return entry.first == id; });
    return it == rects.end() ? std::nullopt : std::optional<geom::Rect>(it->second);
  }

  std::optional<doc::PinSlot> slot(doc::PinId id) const {
    const auto it = std::find_if(slots.begin(), slots.end(), [id](const auto& entry) { return entry.first == id; });
    return it == slots.end() ? std::nullopt : std::optional<doc::PinSlot>(it->second);
  }
};

// The same lookups with each long list's keys sorted once: a drag of many
// shapes asks for each shape of the scope, which a scan would make shapes
// times moved.
struct OverridesByKey {
  base::FirstEntry<shape::ShapeId, geom::Rect> rects;
  base::FirstEntry<doc::PinId, doc::PinSlot> slots;

  explicit OverridesByKey(const PositionOverrides& overrides) : rects(overrides.rects), slots(overrides.slots) {}

  geom::Rect rect_or(shape::ShapeId id, const geom::Rect& standing) const {
    const geom::Rect* found = rects.find(id);
    return found != nullptr ? *found : standing;
  }
  doc::PinSlot slot_or(doc::PinId id, doc::PinSlot stored) const {
    const doc::PinSlot* found = slots.find(id);
    return found != nullptr ? *found : stored;
  }
};

}  // namespace quernel::editor::widget
