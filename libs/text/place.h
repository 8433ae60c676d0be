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

// The pen walk over one paragraph, which may be fed its shaped glyphs a
// piece at a time.
struct Placing {
  std::string_view text;
  float ascent_px = 0.0f;
  float scale = 0.0f;  // px per font unit
  float pen = 0.0f;
  std::vector<paint::Glyph> glyphs;
  std::optional<std::size_t> cluster;  // that of the last glyph placed
  std::size_t in_cluster = 0;          // glyphs placed for it

  Placing(std::string_view paragraph, const FaceMetrics& metrics, const paint::FontSpec& font);

  // Filler records for the characters of the cluster starting at `start`
  // (up to `next`) that got no glyph of their own: the first `emitted`
  // characters had glyphs. Nothing without a previous cluster, for a cluster
  // running backwards (right-to-left), or off a character boundary.
  void pad(std::optional<std::size_t> start, std::size_t next, std::size_t emitted);

  // Places glyphs that follow those placed so far (in visual order).
  void add(std::span<const ShapedGlyph> shaped);

  // Fills the last cluster up to `next`, where the glyphs placed next begin.
  void close(std::size_t next) {
    pad(cluster, next, in_cluster);
    cluster.reset();
    in_cluster = 0;
  }
};

// The characters of a text (its bytes that do not continue one), which
// is the number of records placing it gives as a rule.
std::size_t char_count(std::string_view text);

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
