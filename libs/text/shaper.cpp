#include "text/shaper.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <fmt/format.h>

#include "base/assert.h"
#include "base/utf8.h"
#include "paint/font.h"
#include "text/place.h"
#include "text/rows.h"

namespace quernel::text {

struct Shaper::Handles {
  hb_blob_t* blob = nullptr;
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  hb_buffer_t* buffer = nullptr;  // reused by every shaping run

  ~Handles() {
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
};

std::string display_text(const UnknownFace& error) {
  return fmt::format("no embedded face has index {} (the faces are 0 to {})", error.index,
                     paint::font::FACE_COUNT - 1);
}

namespace {

std::atomic<bool> language_read{false};

// HarfBuzz's default language, read from the locale on its first call, which
// races with another thread's first call: read here, once (a function's
// static is made once, whichever thread comes first), and kept.
hb_language_t shaping_language() {
  static const hb_language_t language = [] {
    const hb_language_t read = hb_language_get_default();
    language_read.store(true, std::memory_order_release);
    return read;
  }();
  return language;
}

}  // namespace

std::optional<std::string> Shaper::process_language() {
  if (!language_read.load(std::memory_order_acquire)) return std::nullopt;
  const char* tag = hb_language_to_string(shaping_language());
  return std::string(tag == nullptr ? "" : tag);
}

Shaper::Shaper(std::unique_ptr<Handles> handles, FaceMetrics metrics, std::uint8_t face_index)
    : handles_(std::move(handles)), metrics_(metrics), face_index_(face_index) {}
Shaper::Shaper(Shaper&&) noexcept = default;
Shaper& Shaper::operator=(Shaper&&) noexcept = default;
Shaper::~Shaper() = default;

std::expected<Shaper, UnknownFace> Shaper::create(std::size_t face_index) {
  const auto bytes = paint::font::face(face_index);
  if (!bytes) return std::unexpected(UnknownFace{face_index});
  // Before this shaper, or any made on another thread after it, can shape.
  shaping_language();

  auto h = std::make_unique<Handles>();
  // The faces are compiled in and never freed: HarfBuzz reads them in place.
  h->blob = hb_blob_create(reinterpret_cast<const char*>(bytes->data()),
                           static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY, nullptr,
                           nullptr);
  h->face = hb_face_create(h->blob, 0);
  const unsigned upem = hb_face_get_upem(h->face);
  QUERNEL_ASSERT(hb_face_get_glyph_count(h->face) != 0 && upem != 0, "embedded font is valid");
  h->font = hb_font_create(h->face);
  // At a scale of one em per unit, advances and metrics come in font units.
  hb_font_set_scale(h->font, static_cast<int>(upem), static_cast<int>(upem));
  h->buffer = hb_buffer_create();
  QUERNEL_ASSERT(hb_buffer_allocation_successful(h->buffer), "shaping buffer allocated");

  const auto metric = [&](hb_ot_metrics_tag_t tag) {
    hb_position_t value = 0;
    hb_ot_metrics_get_position_with_fallback(h->font, tag, &value);
    return static_cast<float>(value);
  };
  FaceMetrics metrics;
  metrics.units_per_em = static_cast<float>(upem);
  metrics.ascent = metric(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER);
  metrics.descent = metric(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER);
  metrics.leading = metric(HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP);
  return Shaper(std::move(h), metrics, static_cast<std::uint8_t>(face_index));
}

namespace {

// The first `count` glyphs of a shaping run, advances in font units.
std::vector<ShapedGlyph> glyphs_of(const hb_glyph_info_t* infos, const hb_glyph_position_t* positions, unsigned count) {
  std::vector<ShapedGlyph> glyphs;
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    glyphs.push_back({infos[i].cluster, static_cast<float>(positions[i].x_advance),
                      static_cast<std::uint16_t>(infos[i].codepoint)});
  }
  return glyphs;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::vector<ShapedGlyph> Shaper::shape(std::string_view paragraph) const {
  hb_buffer_t* buffer = handles_->buffer;
  hb_buffer_clear_contents(buffer);
  // HarfBuzz counts text in ints; a longer paragraph is shaped up to that length.
  const int length = static_cast<int>(std::min<std::size_t>(paragraph.size(), INT_MAX));
  hb_buffer_add_utf8(buffer, paragraph.data(), length, 0, length);
  hb_buffer_set_language(buffer, shaping_language());
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(handles_->font, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  return glyphs_of(infos, positions, count);
}

// That of the paragraph's first character with a script of its own.
std::uint32_t Shaper::paragraph_script(std::string_view paragraph) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  for (std::size_t at = 0; at < paragraph.size();) {
    const base::Decoded d = base::decode_utf8(paragraph, at);
    const hb_script_t script = hb_unicode_script(unicode, d.ch);
    if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN) return script;
    at += d.length;
  }
  return HB_SCRIPT_INVALID;
}

namespace {

hb_direction_t direction_of(hb_script_t script) {
  const hb_direction_t direction = hb_script_get_horizontal_direction(script);
  return direction == HB_DIRECTION_INVALID ? HB_DIRECTION_LTR : direction;
}

}  // namespace

std::optional<Shaper::ShapedItem> Shaper::shape_item(std::string_view paragraph, std::uint32_t script_tag,
                                                     std::size_t from, std::size_t to, bool cut) const {
  // Shaped in the direction and script the whole paragraph would get. Right
  // to left, glyphs come last character first, so the end cut is at the
  // item's start.
  const auto script = static_cast<hb_script_t>(script_tag);
  const hb_direction_t direction = direction_of(script);
  const bool backward = HB_DIRECTION_IS_BACKWARD(direction);
  if (cut && to - from <= HEAD_MARGIN) return std::nullopt;

  const int whole = static_cast<int>(std::min<std::size_t>(paragraph.size(), INT_MAX));
  hb_buffer_t* buffer = handles_->buffer;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, paragraph.data(), whole, static_cast<unsigned>(from), static_cast<int>(to - from));
  hb_buffer_set_script(buffer, script);
  hb_buffer_set_direction(buffer, direction);
  hb_buffer_set_language(buffer, shaping_language());
  hb_shape(handles_->font, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  if (!cut) return ShapedItem{glyphs_of(infos, positions, count), paragraph.size(), backward ? from : to};
  // Keep the glyphs before the last break between clusters that lies a
  // margin inside the item and is safe: up to there, shaping the whole
  // paragraph gives the same glyphs. A break is at the start of the
  // logically later cluster, which in right-to-left glyphs is the one on
  // the left; its glyphs carry the flag.
  const auto unsafe = [&](unsigned i) {
    return (hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
  };
  std::optional<unsigned> kept;
  for (unsigned i = 1; i < count; ++i) {
    const unsigned later = backward ? i - 1 : i;
    const std::size_t at = infos[later].cluster;
    if (backward ? at < from + HEAD_MARGIN : at > to - HEAD_MARGIN) break;
    if (infos[i].cluster != infos[i - 1].cluster && !unsafe(later)) kept = i;
  }
  if (!kept) return std::nullopt;
  const std::size_t edge = infos[backward ? *kept - 1 : *kept].cluster;
  return ShapedItem{glyphs_of(infos, positions, *kept), infos[*kept].cluster, edge};
}

void Shaper::shape_pieces(std::string_view paragraph, std::size_t piece,
                          const std::function<bool(std::span<const ShapedGlyph>, std::size_t, std::size_t)>& each,
                          std::size_t start, std::size_t* read) const {
  const std::uint32_t script = paragraph_script(paragraph);
  const bool backward = HB_DIRECTION_IS_BACKWARD(direction_of(static_cast<hb_script_t>(script)));
  const auto end = std::min<std::size_t>(paragraph.size(), INT_MAX);
  if (read) *read = backward ? SIZE_MAX : 0;
  // What is left to shape: bytes from..to. A piece that finds no safe break
  // is shaped again twice as long.
  std::size_t from = backward ? 0 : std::min(start, end);
  std::size_t to = end;
  std::size_t length = piece;
  while (from < to) {
    std::size_t a = from;
    std::size_t b = to;
    if (backward) {
      a = to - std::min(length, to - from);
      while (a > from && is_continuation(paragraph[a])) --a;
    } else {
      b = from + std::min(length, to - from);
      while (b < to && is_continuation(paragraph[b])) ++b;
    }
    const bool last = backward ? a == from : b == to;
    // HarfBuzz reads a few characters past an item as its context.
    if (read && !backward) *read = std::max(*read, std::min(b + CONTEXT_BYTES, paragraph.size()));
    std::optional<ShapedItem> item = shape_item(paragraph, script, a, b, !last);
    if (!item) {
      length *= 2;
      continue;
    }
    length = piece;
    (backward ? to : from) = item->edge;
    if (!each(item->glyphs, last ? paragraph.size() : item->next, end - (to - from))) return;
  }
}

std::vector<ShapedGlyph> Shaper::shape_in_pieces(std::string_view paragraph, std::size_t piece) const {
  if (paragraph.empty()) return shape(paragraph);
  std::vector<ShapedGlyph> glyphs;
  shape_pieces(paragraph, piece, [&](std::span<const ShapedGlyph> some, std::size_t, std::size_t) {
    glyphs.insert(glyphs.end(), some.begin(), some.end());
    return true;
  });
  return glyphs;
}

std::vector<paint::Glyph> Shaper::placed(std::string_view paragraph, const paint::FontSpec& font) const {
  if (paragraph.size() <= 2 * PIECE) return place(shape(paragraph), paragraph, metrics_, font);
  return placed_in_pieces(paragraph, font);
}

std::vector<paint::Glyph> Shaper::placed_in_pieces(std::string_view paragraph, const paint::FontSpec& font) const {
  Placing placing(paragraph, metrics_, font);
  placing.glyphs.reserve(char_count(paragraph));
  shape_pieces(paragraph, PIECE, [&](std::span<const ShapedGlyph> glyphs, std::size_t next, std::size_t) {
    placing.add(glyphs);
    placing.close(next);
    return true;
  });
  return std::move(placing.glyphs);
}

std::shared_ptr<const paint::Layout> Shaper::shared_layout(std::string_view text, const paint::FontSpec& font,
                                                           float wrap) const {
  if (const auto* hit = cache_.get(text, font, wrap)) return *hit;

  // Paragraphs between line feeds, empty ones kept; the line feeds get no glyph.
  std::vector<std::vector<paint::Glyph>> paragraphs;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    paragraphs.push_back(placed(paragraph, font));
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  auto layout = std::make_shared<const paint::Layout>(rows_of(std::move(paragraphs), metrics_, font, wrap));
  cache_.put(text, font, wrap, layout);
  return layout;
}

}  // namespace quernel::text
