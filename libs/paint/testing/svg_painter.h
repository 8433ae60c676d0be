#pragma once
// Test and debugging aid: paints a display list as SVG text, so that a
// drawing can be looked at in any browser or converted to PNG. Not part of
// the engine's interface; hosts paint display lists themselves.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "geom/rect.h"
#include "paint/draw_op.h"
#include "paint/text.h"

namespace quernel::paint::testing {

// Lays text out in the face the recording used (a shaper's `layout`).
using LayoutFunction = std::function<Layout(std::string_view, const FontSpec&, float)>;

struct SvgOptions {
  geom::Rect area{{0, 0}, {400, 300}};  // device pixels shown
  std::string background = "#222436";
  // The family the SVG viewer draws text in (the engine's faces are not
  // installed where the SVG is viewed); glyphs still stand where the
  // layout placed them.
  std::string font_family = "Roboto, DejaVu Sans, sans-serif";
  // Outlines each text's recorded box and marks recorded points, to check
  // measurement by eye.
  bool show_boxes = true;
  // Places every glyph where the layout put it; without it, text is drawn
  // as whole lines from the box's corner.
  LayoutFunction layout;
};

std::string to_svg(std::span<const DrawOp> ops, const SvgOptions& options);

}  // namespace quernel::paint::testing
