#pragma once
// What the pointer is over in the current scope: the answer of a hit test,
// and the reaches that hit tests and anchor picking measure with.

#include <cstdint>
#include <string>
#include <variant>

#include "doc/id.h"
#include "doc/values.h"
#include "editor/shape/shape_id.h"

namespace quernel::editor::widget {

// How far from a pin's stub a wire end still snaps onto the pin.
inline constexpr float ROUTE_HIT_MARGIN = 13.5f;

namespace grid {
// The grid's own hit radius, narrower than the snap margin above.
inline constexpr float HIT_RADIUS = 9.0f;
}  // namespace grid

// The part of a pin under the pointer; the order is the order of the passes.
enum class PinPart : std::uint8_t { Name = 0, Type = 1, Tag = 2, Stub = 3 };

struct HitTarget {
  // The title box of a block (`Rect`) or an area (`Area`).
  struct Title {
    shape::ShapeId shape;
    friend bool operator==(const Title&, const Title&) = default;
  };
  // A block's type label, or its "Add type" placeholder.
  struct BlockType {
    doc::BlockId block;
    friend bool operator==(const BlockType&, const BlockType&) = default;
  };
  // The body of a port of the current scope.
  struct PortBody {
    doc::PinId pin;
    friend bool operator==(const PortBody&, const PortBody&) = default;
  };
  // One part of a block pin or a port. The row offset is the slot times
  // 45 px: how far the pin's row lies below the first one.
  struct Pin {
    doc::PinId anchor;
    PinPart part = PinPart::Name;
    float row_offset = 0.0f;
    doc::PinSide side = doc::PinSide::West;
    friend bool operator==(const Pin&, const Pin&) = default;
  };
  // A label's box on a wire.
  struct RouteLabel {
    doc::RouteId route;
    doc::RouteLabelId label;
    friend bool operator==(const RouteLabel&, const RouteLabel&) = default;
  };
  // An edge of a wire near the pointer.
  struct Route {
    doc::RouteId route;
    friend bool operator==(const Route&, const Route&) = default;
  };
  // The body of a shape: icon, area outline or title handle, image, text
  // box, port or block.
  struct Shape {
    shape::ShapeId shape;
    friend bool operator==(const Shape&, const Shape&) = default;
  };

  std::variant<Title, BlockType, PortBody, Pin, RouteLabel, Route, Shape> value;

  template <class Case>
  const Case* as() const {
    return std::get_if<Case>(&value);
  }
  friend bool operator==(const HitTarget&, const HitTarget&) = default;
};

// "Name", "Type", "Tag", "Stub".
std::string_view part_name(PinPart part);

// "Title(Rect(b7))", "Pin { anchor: p3, part: Name, row_offset: 45, side: East }".
std::string debug_text(const HitTarget& target);

}  // namespace quernel::editor::widget
