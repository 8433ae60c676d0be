#pragma once
// Placing the shaped glyphs of one paragraph: one record per character, in
// pixels of the font size.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "paint/font_spec.h"
#include "paint/text.h"
#include "text/metrics.h"

namespace quernel::text {

struct ShapedGlyph;

// The pen walk over one paragraph.
struct Placing {
  std::string_view text;
  float ascent_px = 0.0f;
  float pen = 0.0f;
  std::vector<paint::Glyph> glyphs;

  // Filler records for the characters of the cluster starting at `start`
  // (up to `next`) that got no glyph of their own: the first `emitted`
  // characters had glyphs. Nothing without a previous cluster, for a cluster
  // running backwards (right-to-left), or off a character boundary.
  void pad(std::optional<std::size_t> start, std::size_t next, std::size_t emitted);
};

// One record per shaped glyph (its character is the one at its cluster
// index, U+FFFD off a boundary) plus a zero-advance filler record for each
// further character of a cluster, so that text shaped one-to-one or
// many-to-one yields one record per character. Glyphs that are only the
// head of the paragraph's (in visual order) fill their last cluster up to
// `next`, the cluster of the glyph that follows them, rather than to the
// paragraph's end.
std::vector<paint::Glyph> place(std::span<const ShapedGlyph> shaped, std::string_view paragraph,
                                const FaceMetrics& metrics, const paint::FontSpec& font,
                                std::optional<std::size_t> next = std::nullopt);

}  // namespace quernel::text
