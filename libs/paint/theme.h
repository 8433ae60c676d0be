#pragma once
// The single source of the engine's text styles and colours. Drawing code
// never names a colour: it names a colour role, which the theme maps to an
// opacity and a palette entry, and a font by its index.

#include <array>
#include <cstddef>
#include <cstdint>

#include "paint/color.h"
#include "paint/font_spec.h"
#include "paint/palette.h"

namespace quernel::paint {

// A colour role, 0 to 84. Role 84 always means no colour, whatever its
// table entry holds; values past 84 are treated the same way.
enum class ColorRole : std::uint8_t {};

namespace role {
// The roles whose use the drawing code fixes; the others are known by number.
inline constexpr ColorRole PORT_ACCENT0{1};      // a port's Accent0 (Accent1..8 use the block accents)
inline constexpr ColorRole LOCK_HINT{7};         // the padlock of a locked block
inline constexpr ColorRole BLOCK_ACCENT0{8};     // Accent0..Accent8 are roles 8..16
inline constexpr ColorRole TEXT_BOX_ACCENT0{18};  // a text box's outline for Accent0
inline constexpr ColorRole AREA_ACCENT0{19};     // an area's outline for Accent0
inline constexpr ColorRole TEXT_BOX_TEXT{26};
inline constexpr ColorRole PIN_TAG{27};
inline constexpr ColorRole LIVE_OUTLINE{31};     // a shape following the pointer
inline constexpr ColorRole SNAPPED_FILL{32};     // a port's snapped preview
inline constexpr ColorRole SNAPPED_OUTLINE{33};  // where a moved or resized shape lands
inline constexpr ColorRole WAYPOINT_HANDLE{40};
inline constexpr ColorRole SELECTION_HANDLE{43};
inline constexpr ColorRole ACTIVE_HANDLE{45};
inline constexpr ColorRole SIZE_READOUT{58};
inline constexpr ColorRole NONE{84};

// The block accent role of a document accent (0 for Accent0 .. 8 for Accent8).
constexpr ColorRole block_accent(std::uint8_t accent) {
  return ColorRole{static_cast<std::uint8_t>(8 + accent)};
}
}  // namespace role

inline constexpr std::size_t ROLE_COUNT = 85;
inline constexpr std::size_t FONT_COUNT = 6;

// The six text styles, by index into `Theme::fonts`.
inline constexpr std::size_t FONT_TITLE = 0;        // block and area titles, text boxes
inline constexpr std::size_t FONT_TYPE = 1;         // block type labels
inline constexpr std::size_t FONT_PIN_NAME = 2;
inline constexpr std::size_t FONT_PIN_TYPE = 3;
inline constexpr std::size_t FONT_TAG = 4;          // pin tags, port labels, size readout
inline constexpr std::size_t FONT_ROUTE_LABEL = 5;  // wire labels

struct RoleEntry {
  float opacity = 1.0f;
  std::uint8_t palette_index = NO_PALETTE_INDEX;  // 0..15, 16 for no colour
  friend constexpr bool operator==(RoleEntry, RoleEntry) = default;
};

struct Theme {
  std::array<FontSpec, FONT_COUNT> fonts;
  std::array<RoleEntry, ROLE_COUNT> roles{};
  // The sizes of `fonts` once more, for hosts that want them without the family.
  std::array<float, FONT_COUNT> font_sizes{};
  Palette palette;

  // The compiled-in theme (the engine has no run-time configuration of it).
  static Theme stock();

  // The role's colour as premultiplied RGBA, red in the low byte; 0 for no colour.
  std::uint32_t resolve(ColorRole role) const;

  // The renderer colour of a role drawn at a global alpha: the role's palette
  // index with its opacity times alpha; no colour (16, alpha) for role 84.
  Color color(ColorRole role, float alpha) const;

  // A stroke of that width in the role's colour.
  Stroke stroke(float width, ColorRole role, float alpha) const { return {width, color(role, alpha)}; }
};

}  // namespace quernel::paint
