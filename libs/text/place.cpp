/*
 * Turns shaped glyphs into one placed record per character, advancing a pen by each glyph's
 * advance times scale (font size over units per em). Placing keeps the pen and the open cluster
 * between add calls, so glyphs fed in pieces place as one call would; close, called by place, pads
 * the last cluster.
 */
#include "text/place.h"

#include "base/utf8.h"
#include "paint/unicode.h"
#include "text/shaper.h"

namespace quernel::text {

// Only characters whose index in the cluster is at least `emitted` get fillers: in "fia", one
// ligature glyph at 0 with the next cluster at 2 gives one filler, 'i', at the pen past the
// ligature.
void Placing::pad(std::optional<std::size_t> start, std::size_t next, std::size_t emitted) {
  if (!start || next < *start) return;
  if (!paint::is_char_boundary(text, *start) || !paint::is_char_boundary(text, next)) return;
  std::size_t at = *start;
  std::size_t index = 0;
  while (at < next) {
    const base::Decoded d = base::decode_utf8(text, at);
    if (index >= emitted) glyphs.push_back({d.ch, std::nullopt, pen, ascent_px, 0.0f, ascent_px});
    at += d.length;
    ++index;
  }
}

std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
  return n;
}

Placing::Placing(std::string_view paragraph, const FaceMetrics& metrics, const paint::FontSpec& font)
    : text(paragraph), scale(font.size / metrics.units_per_em) {
  ascent_px = metrics.ascent * scale;
}

void Placing::add(std::span<const ShapedGlyph> shaped) {
  for (const ShapedGlyph& g : shaped) {
    // `cluster` and `in_cluster` outlive a call, so a cluster split across two add calls counts
    // its glyphs together.
    if (cluster != g.cluster) {
      pad(cluster, g.cluster, in_cluster);
      in_cluster = 0;
    }
    const bool on_boundary = g.cluster < text.size() && paint::is_char_boundary(text, g.cluster);
    const char32_t ch = on_boundary ? base::decode_utf8(text, g.cluster).ch : base::REPLACEMENT_CHARACTER;
    const float advance = g.x_advance * scale;
    glyphs.push_back({ch, g.glyph, pen, ascent_px, advance, ascent_px});
    pen += advance;
    ++in_cluster;
    cluster = g.cluster;
  }
}

std::vector<paint::Glyph> place(std::span<const ShapedGlyph> shaped, std::string_view paragraph,
                                const FaceMetrics& metrics, const paint::FontSpec& font,
                                std::optional<std::size_t> next) {
  Placing placing(paragraph, metrics, font);
  placing.glyphs.reserve(shaped.size());
  placing.add(shaped);
  placing.close(next.value_or(paragraph.size()));
  return std::move(placing.glyphs);
}

}  // namespace quernel::text
