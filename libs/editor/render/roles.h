#pragma once
// Colour roles and line widths of the parts whose look is this layer's own
// choice (titles, labels, stubs, wires, guides). Roles are numbers of the
// theme's table (paint/theme.h); the comments give their stock colour.

#include <cstdint>
#include <optional>

#include "doc/values.h"
#include "paint/theme.h"

namespace quernel::editor::render::look {

using paint::ColorRole;

inline constexpr ColorRole TITLE{68};         // light text
inline constexpr ColorRole TYPE_LABEL{30};    // muted text
inline constexpr ColorRole PLACEHOLDER{54};   // faint: "Add type", "Add name", "+tag"
inline constexpr ColorRole PIN_NAME{68};
inline constexpr ColorRole PIN_TYPE{30};
inline constexpr ColorRole PIN_PLAIN{8};      // a pin without accent: the neutral accent
inline constexpr ColorRole GUIDE{34};         // the middle guide of label and pin drags
inline constexpr ColorRole PORT_FILL{17};     // a port's body
inline constexpr ColorRole UNDERLAY{52};      // the background colour, under a wire
inline constexpr ColorRole ROUTE_LABEL{68};
inline constexpr ColorRole LABEL_HANDLE_FILL{43};
inline constexpr ColorRole HANDLE_FILL{52};   // selection and waypoint handles are filled opaque

inline constexpr float STUB_WIDTH = 1.5f;
inline constexpr float ROUTE_WIDTH = 1.5f;
inline constexpr float UNDERLAY_WIDTH = 5.0f;
inline constexpr float GUIDE_WIDTH = 1.0f;
inline constexpr float PORT_OUTLINE_WIDTH = 1.0f;

// The block accent role of a document role: Accent0..Accent8 -> 8..16.
constexpr ColorRole accent_role(doc::Role role) {
  return paint::role::block_accent(static_cast<std::uint8_t>(role));
}

// A pin's colour from its wires' accent (0..7 standing for Accent1..8).
constexpr ColorRole pin_role(std::optional<std::uint8_t> accent) {
  if (!accent || *accent > 7) return PIN_PLAIN;
  return paint::role::block_accent(static_cast<std::uint8_t>(*accent + 1));
}

}  // namespace quernel::editor::render::look
