#pragma once
// A pin drag's last frame held to its release: the wires a frame of
// `suppose_pin_drag` draws against those the session draws once
// `move_pin_snapped` to the same slot is committed, and the frame's answer
// (whether the release moves the pin) against what the commit did.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "doc/pin_slot.h"
#include "editor/presentation/route.h"
#include "editor/session/scene.h"
#include "editor/session/testing/drawn_lines.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::testing {

// Previews the pin at the slot on a fresh drawing, then commits the same
// move on the scene. How the frame differed from the release, or nothing
// when it drew every wire as the commit draws it and its answer told
// whether the pin moved.
inline std::optional<std::string> pin_drag_differs_from_release(session::Scene& scene, doc::PinId pin,
                                                               doc::PinSlot slot) {
  std::map<doc::RouteId, std::vector<Stroke>> framed;
  bool moves = false;
  {
    widget::Drawing view = scene.drawing();
    moves = view.suppose_pin_drag(pin, slot);
    framed = drawn_pictures(view);
  }
  const doc::DocStamp was = scene.document.stamp();
  if (!scene.commit([&](widget::Drawing& d) { d.move_pin_snapped(pin, slot); })) return "the commit did not fold";
  const doc::Pin* record = scene.document.pin(pin);
  const bool moved = scene.document.stamp() != was && record != nullptr && record->slot == slot;
  if (moves != moved) return fmt::format("the frame answered {} but the pin {}", moves, moved ? "moved" : "stayed");
  const std::map<doc::RouteId, std::vector<Stroke>> released = drawn_pictures(scene.drawing());
  for (const auto& [id, strokes] : released) {
    const auto it = framed.find(id);
    const std::string shown = it == framed.end() ? "nothing" : strokes_text(it->second);
    if (shown != strokes_text(strokes))
      return fmt::format("r{}: the frame draws {}, the release {}", id.value, shown, strokes_text(strokes));
  }
  for (const auto& [id, strokes] : framed)
    if (!released.contains(id)) return fmt::format("r{}: the frame draws a wire the release does not", id.value);
  return std::nullopt;
}

}  // namespace quernel::editor::testing
