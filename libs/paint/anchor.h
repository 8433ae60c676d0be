#pragma once
// Where a text's position lies on its box: the low byte is the horizontal
// anchor (0 left edge, 1 centre, any other value right edge), the high byte
// the vertical anchor (0 top edge, 2 bottom edge, any other value middle).

#include <cstdint>

namespace quernel::paint {

struct Anchor {
  std::uint16_t value = 0;

  constexpr std::uint8_t horizontal() const { return static_cast<std::uint8_t>(value & 0xFF); }
  constexpr std::uint8_t vertical() const { return static_cast<std::uint8_t>(value >> 8); }
  friend constexpr bool operator==(Anchor, Anchor) = default;
};

inline constexpr Anchor TOP_LEFT{0};
inline constexpr Anchor TOP_CENTER{1};
inline constexpr Anchor LEFT_MIDDLE{256};
inline constexpr Anchor CENTER{257};
inline constexpr Anchor RIGHT_MIDDLE{258};
inline constexpr Anchor BOTTOM_LEFT{512};
inline constexpr Anchor BOTTOM_CENTER{513};

// The top-left corner of a box of size (w, h) anchored at (x, y).
struct AnchoredCorner {
  float x;
  float y;
};
constexpr AnchoredCorner anchor_box(Anchor anchor, float x, float y, float w, float h) {
  switch (anchor.horizontal()) {
    case 0: break;
    case 1: x -= w / 2.0f; break;
    default: x -= w; break;
  }
  switch (anchor.vertical()) {
    case 0: break;
    case 2: y -= h; break;
    default: y -= h / 2.0f; break;
  }
  return {x, y};
}

// Where a row of a text op starts, right of its box's left edge, for a text
// anchored by `anchor` in a box `box_width` wide: rows line up on the
// anchor's side (a centred title's rows are centred in its box, a text
// anchored on its right edge ends every row there). Layouts place every
// row from x 0; this is the shift a host paints a row with.
constexpr float row_left(Anchor anchor, float box_width, float row_width) {
  switch (anchor.horizontal()) {
    case 0: return 0.0f;
    case 1: return (box_width - row_width) / 2.0f;
    default: return box_width - row_width;
  }
}

}  // namespace quernel::paint
