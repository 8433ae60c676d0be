#pragma once
// Giving one shape a new box.

#include <cstdint>
#include <string>

#include "doc/commit.h"
#include "doc/id.h"
#include "editor/shape/shape_id.h"
#include "geom/rect.h"

namespace quernel::doc {
struct DocView;
}

namespace quernel::editor::edit {

// The shape a resize gives a new box.
struct ResizeTarget {
  enum class Kind : std::uint8_t { Block, Pin, Area, Image, Icon, Text };

  static constexpr ResizeTarget block(doc::BlockId id) { return {Kind::Block, id.value}; }
  // A pin, resized as its port body.
  static constexpr ResizeTarget pin(doc::PinId id) { return {Kind::Pin, id.value}; }
  static constexpr ResizeTarget area(doc::AreaId id) { return {Kind::Area, id.value}; }
  static constexpr ResizeTarget image(doc::ImageId id) { return {Kind::Image, id.value}; }
  // A block's icon, by the block.
  static constexpr ResizeTarget icon(doc::BlockId id) { return {Kind::Icon, id.value}; }
  static constexpr ResizeTarget text(doc::TextId id) { return {Kind::Text, id.value}; }
  // The entity behind a shape of the scope: a block for its rectangle, a
  // pin for a port.
  static ResizeTarget of(shape::ShapeId id);

  Kind kind;
  // The entity number, whatever its kind.
  std::uint32_t number;

  friend constexpr bool operator==(ResizeTarget, ResizeTarget) = default;
};

// "Block(b3)", "Icon(b3)", "Text(t2)".
std::string debug_text(ResizeTarget target);

// Gives the target the box `box` in world pixels: on the grid (each corner
// rounded to the nearest line) for blocks, areas and text boxes, the left
// edge and width only for a port body, free pixels for images and icons (a
// box given corner-reversed is taken normalised). A block's pins ride up
// when it no longer offers their slots, and its icon rides along inside it;
// an icon is held inside its block. No snapping to guides or the height
// ladder, no conflict test, no lock test. Nothing for an absent target, an
// unchanged box, a result outside the document extent, or a record that
// could not be written as it stands (an owner that is gone, a parent cycle).
void resize(const doc::DocView& view, ResizeTarget target, const geom::Rect& box, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
