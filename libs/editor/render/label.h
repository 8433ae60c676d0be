#pragma once
// A block's or area's caption as the draw routines take it.

#include <string_view>

#include "doc/label.h"
#include "doc/values.h"
#include "geom/rect.h"

namespace quernel::editor::render {

struct LabelView {
  std::string_view name;
  float offset = 0.0f;  // world px
  doc::LabelSide side = doc::LabelSide::Top;
  bool hidden = false;

  static LabelView of(const doc::Label& label) {
    return {label.name, label.offset.to_pixels(), label.side, label.hidden};
  }
};

// The height a label of that side is anchored at on the rectangle.
constexpr float label_anchor_y(const geom::Rect& r, doc::LabelSide side) {
  switch (side) {
    case doc::LabelSide::Top: return r.min.y;
    case doc::LabelSide::Center: return (r.min.y + r.max.y) / 2.0f;
    case doc::LabelSide::Bottom: return r.max.y;
  }
  return r.min.y;
}

// The side a label dragged to height v takes: the upper third of the
// rectangle is Top, the lower third Bottom, the rest (and NaN) Center.
constexpr doc::LabelSide side_by_thirds(const geom::Rect& r, float v) {
  const float h = r.max.y - r.min.y;
  if (v < r.min.y + h / 3.0f) return doc::LabelSide::Top;
  if (v > r.min.y + 2.0f * h / 3.0f) return doc::LabelSide::Bottom;
  return doc::LabelSide::Center;
}

// Clamps v into [lo, hi]; a NaN stays NaN.
constexpr float clamp_keep_nan(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace quernel::editor::render
