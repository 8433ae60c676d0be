#include "text/place.h"

#include "base/utf8.h"
#include "paint/unicode.h"
#include "text/shaper.h"

namespace quernel::text {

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

std::vector<paint::Glyph> place(std::span<const ShapedGlyph> shaped, std::string_view paragraph,
                                const FaceMetrics& metrics, const paint::FontSpec& font,
                                std::optional<std::size_t> next) {
  const float scale = font.size / metrics.units_per_em;
  Placing placing{paragraph, metrics.ascent * scale, 0.0f, {}};
  placing.glyphs.reserve(shaped.size());

  std::optional<std::size_t> cluster;
  std::size_t in_cluster = 0;
  for (const ShapedGlyph& g : shaped) {
    if (cluster != g.cluster) {
      placing.pad(cluster, g.cluster, in_cluster);
      in_cluster = 0;
    }
    const bool on_boundary = g.cluster < paragraph.size() && paint::is_char_boundary(paragraph, g.cluster);
    const char32_t ch =
        on_boundary ? base::decode_utf8(paragraph, g.cluster).ch : base::REPLACEMENT_CHARACTER;
    const float advance = g.x_advance * scale;
    placing.glyphs.push_back({ch, g.glyph, placing.pen, placing.ascent_px, advance, placing.ascent_px});
    placing.pen += advance;
    ++in_cluster;
    cluster = g.cluster;
  }
  placing.pad(cluster, next.value_or(paragraph.size()), in_cluster);
  return std::move(placing.glyphs);
}

}  // namespace quernel::text
