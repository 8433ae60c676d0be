#pragma once
// One embedded face, ready to shape and lay out text. Layouts are cached per
// shaper: the same text at the same size and wrap width is laid out once.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/display.h"
#include "paint/font_spec.h"
#include "paint/text.h"
#include "text/cache.h"
#include "text/metrics.h"

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;

namespace quernel::text {

// One glyph of a shaping run.
struct ShapedGlyph {
  std::uint32_t cluster = 0;  // byte index of the first character of the glyph's cluster
  float x_advance = 0.0f;     // font units
  std::uint16_t glyph = 0;
  friend bool operator==(const ShapedGlyph&, const ShapedGlyph&) = default;
};

// A face index outside 0 to 3.
struct [[nodiscard]] UnknownFace {
  std::size_t index = 0;
  friend bool operator==(const UnknownFace&, const UnknownFace&) = default;
};

// "no embedded face has index 7 (the faces are 0 to 3)"
std::string display_text(const UnknownFace& error);

class Shaper {
 public:
  // A shaper over the embedded face of that index (0 Roboto, 1 Forum,
  // 2 Iosevka, 3 Excalifont).
  [[nodiscard]] static std::expected<Shaper, UnknownFace> create(std::size_t face_index);

  Shaper(Shaper&&) noexcept;
  Shaper& operator=(Shaper&&) noexcept;
  ~Shaper();

  // One paragraph (no line feeds) in visual order; script, direction and
  // language guessed from the text; advances in font units.
  std::vector<ShapedGlyph> shape(std::string_view paragraph) const;

  // Rows of placed glyphs in pixels of `font.size`, each paragraph broken to
  // fit `wrap` (paint::WorldPx::UNBOUNDED: never). A cached layout is copied.
  paint::Layout layout(std::string_view text, const paint::FontSpec& font, float wrap) const;

  // A paragraph's head is shaped from this many bytes, doubled until its
  // rows are found; its glyphs are kept up to a safe break at least
  // HEAD_MARGIN bytes short of where the bytes were cut, past any lookup of
  // the faces. Rows run in visual order: a paragraph laid out right to left
  // starts its rows with its last characters, so its head is shaped from
  // its last bytes.
  static constexpr std::size_t HEAD_START = 4096;
  static constexpr std::size_t HEAD_MARGIN = 256;

  // The layout's first `rows` rows, exactly as `layout` gives them, shaping
  // only as much of each paragraph as those rows need; the whole layout when
  // it has no more rows than that. A head that is not whole is cached apart.
  paint::HeadLayout layout_head(std::string_view text, const paint::FontSpec& font, float wrap,
                                std::size_t rows) const;

  const FaceMetrics& metrics() const { return metrics_; }
  std::uint8_t face_index() const { return face_index_; }
  const LayoutCache& cache() const { return cache_; }
  void clear_cache() const {
    cache_.clear();
    head_cache_.clear();
  }

 private:
  struct Handles;
  // The first glyphs (in visual order) of a paragraph, as shaping the whole
  // paragraph gives them, and the cluster of the glyph after them.
  struct ShapedHead {
    std::vector<ShapedGlyph> glyphs;
    std::size_t next = 0;
  };
  struct ParagraphHead;
  // The script HarfBuzz guesses for a whole paragraph, as its tag: read
  // once a paragraph, as it may lie anywhere in it.
  static std::uint32_t paragraph_script(std::string_view paragraph);
  std::optional<ShapedHead> shape_head(std::string_view paragraph, std::uint32_t script, std::size_t length) const;
  ParagraphHead paragraph_head(std::string_view paragraph, const paint::FontSpec& font, float wrap,
                               std::size_t rows) const;

  Shaper(std::unique_ptr<Handles> handles, FaceMetrics metrics, std::uint8_t face_index);

  std::unique_ptr<Handles> handles_;
  FaceMetrics metrics_;
  std::uint8_t face_index_ = 0;
  // Layout works through a const shaper, as measuring does; the engine is
  // single-threaded, so a shaper is not shared across threads.
  mutable LayoutCache cache_;
  mutable LayoutCache head_cache_;  // heads that are not whole, keyed as whole layouts are
};

}  // namespace quernel::text
