#pragma once
// The example host's painter: turns a display list (paint/draw_op.h) into
// SVG text. A real host paints the same ops onto its own canvas; only the
// op records and their conventions (device pixels, premultiplied colours,
// the font family named by the theme) matter.

#include <span>
#include <string>
#include <vector>

#include "geom/rect.h"
#include "paint/draw_op.h"

namespace example {

// Extra drawing of the host's own over the scene (guides, a hit marker).
struct Overlay {
  std::vector<quernel::paint::PathOp> paths;
  std::vector<quernel::paint::DiscOp> discs;
};

struct SvgPage {
  quernel::geom::Rect area;      // device pixels shown
  std::uint32_t background = 0;  // premultiplied RGBA, red in the low byte
  std::string title;
};

std::string to_svg(std::span<const quernel::paint::DrawOp> ops, const Overlay& overlay, const SvgPage& page);

}  // namespace example
