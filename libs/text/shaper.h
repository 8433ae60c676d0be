#pragma once
// One embedded face, ready to shape and lay out text. Layouts are cached per
// shaper: the same text at the same size and wrap width is laid out once.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/display.h"
#include "geom/pos2.h"
#include "paint/font_spec.h"
#include "paint/text.h"
#include "text/cache.h"
#include "text/metrics.h"
#include "text/place.h"
#include "text/rows.h"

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
  // The first one made in the process reads the language every shaper
  // shapes in (process_language), before any shaper can shape.
  [[nodiscard]] static std::expected<Shaper, UnknownFace> create(std::size_t face_index);

  // The language of every shaping run: the locale's (LC_CTYPE) as HarfBuzz
  // reads it, once per process, when the first shaper is made; none until
  // then. HarfBuzz's first reading of it calls setlocale, which is not safe
  // against another thread's first reading, so it happens there, not on the
  // first shaping of whichever thread comes first. The locale set after it
  // changes nothing.
  static std::optional<std::string> process_language();

  Shaper(Shaper&&) noexcept;
  Shaper& operator=(Shaper&&) noexcept;
  ~Shaper();

  // One paragraph (no line feeds) in visual order; script, direction and
  // language guessed from the text; advances in font units.
  std::vector<ShapedGlyph> shape(std::string_view paragraph) const;

  // The glyphs of one paragraph exactly as `shape` gives them, shaped about
  // `piece` bytes at a time. HarfBuzz runs each lookup of the face over its
  // whole buffer, so a long paragraph shaped in one buffer spends its time
  // streaming a buffer far bigger than the processor's caches (zero-width
  // characters and combining marks most of all). A piece ends at a break
  // HarfBuzz marks safe at least HEAD_MARGIN bytes inside what was shaped;
  // a paragraph laid out right to left is cut into pieces from its end.
  static constexpr std::size_t PIECE = 4096;
  std::vector<ShapedGlyph> shape_in_pieces(std::string_view paragraph, std::size_t piece = PIECE) const;

  // Rows of placed glyphs in pixels of `font.size`, each paragraph broken to
  // fit `wrap` (paint::WorldPx::UNBOUNDED: never), shared with the cache.
  std::shared_ptr<const paint::Layout> shared_layout(std::string_view text, const paint::FontSpec& font,
                                                     float wrap) const;
  // The same layout, copied out.
  paint::Layout layout(std::string_view text, const paint::FontSpec& font, float wrap) const {
    return *shared_layout(text, font, wrap);
  }
  // Its size, exactly, made without keeping the glyphs of a paragraph that
  // fits on one row (a long run of zero-width characters holds many) and
  // kept apart from the layouts: what drawing a text needs of it.
  geom::Vec2 layout_size(std::string_view text, const paint::FontSpec& font, float wrap) const {
    return *layout_size_within(text, font, wrap, SIZE_MAX);
  }
  // The size of `shown`, a text whose first `kept` bytes are those of
  // `text`, exactly as layout_size gives it. When `text` was measured and
  // found to run past the rows asked for, in its paragraph that `shown`
  // ends in, that paragraph is laid out on from where the measuring passed
  // near `kept`, not shaped again from its start: what a text cut short
  // after its first rows costs.
  geom::Vec2 layout_size_after(std::string_view shown, std::size_t kept, std::string_view text,
                               const paint::FontSpec& font, float wrap) const;
  // That size when the layout has at most `rows` rows; nothing when it has
  // more. When the text's first paragraph alone has more, the head of
  // `rows` + 1 rows it was laid out by is kept for `layout_head`. A long
  // paragraph is taken to overflow once its pen passes the wrap width, as
  // heads take it.
  std::optional<geom::Vec2> layout_size_within(std::string_view text, const paint::FontSpec& font, float wrap,
                                               std::size_t rows) const;

  // A paragraph longer than HEAD_START bytes is shaped in pieces for its
  // head, its rows counted each time the bytes shaped double, until they
  // are found; a piece keeps its glyphs up to a safe break at least
  // HEAD_MARGIN bytes short of where its bytes were cut, past any lookup of
  // the faces. Rows run in visual order: a paragraph laid out right to left
  // starts its rows with its last characters, so its head is shaped from
  // its last bytes.
  static constexpr std::size_t HEAD_START = 4096;
  static constexpr std::size_t HEAD_MARGIN = 256;

  // What cutting the text after `rows` rows of its layout needs of them
  // when it has more (paint::RowsCut), else nothing: kept from measuring
  // it within those rows (`layout_size_within`) when its first paragraph
  // ran past them, else from its head.
  std::optional<paint::RowsCut> rows_cut(std::string_view text, const paint::FontSpec& font, float wrap,
                                         std::size_t rows) const;

  // The layout's first `rows` rows, exactly as `layout` gives them, shaping
  // only as much of each paragraph as those rows need; the whole layout when
  // it has no more rows than that. A head that is not whole is cached apart;
  // both are shared with the cache.
  paint::HeadLayout layout_head(std::string_view text, const paint::FontSpec& font, float wrap,
                                std::size_t rows) const;

  const FaceMetrics& metrics() const { return metrics_; }
  std::uint8_t face_index() const { return face_index_; }
  const LayoutCache& cache() const { return cache_; }
  void clear_cache() const {
    cache_.clear();
    head_cache_.clear();
    sizes_.clear();
  }
  // A drawing pass over a whole scope begins: the layouts it and the pass
  // before use are kept, however many (text::TextCache).
  void begin_pass() const {
    cache_.begin_pass();
    head_cache_.begin_pass();
    sizes_.begin_pass();
  }

 private:
  struct Handles;
  // Where breaking a long paragraph into rows stood after a piece (see
  // `stream_rows`): enough to go on from there over a paragraph that starts
  // with the same bytes, up to `read`.
  struct StreamState {
    std::size_t edge = 0;  // the bytes shaped, where the next piece begins
    std::size_t read = 0;  // the bytes HarfBuzz read
    float pen = 0.0f;
    std::vector<paint::Glyph> glyphs;  // the open row's, and some before it
    RowBreaker breaker{0.0f};
    std::size_t closed = 0;  // rows handed over
  };
  // That, measuring, with the rows, the widest row and the height of the
  // text measured up to there.
  struct Resume {
    StreamState state;
    std::size_t rows = 0;
    float width = 0.0f;
    float y = 0.0f;
  };
  // What is known of a layout's size: `rows` rows and `size` when `over` is
  // false, else more than `rows` rows. A text found to run past them keeps
  // where its last paragraph measured starts, the bytes read to find that
  // it overflows its first row, and states near its last rows to resume
  // from (`layout_size_after`).
  struct Measure {
    std::size_t rows = 0;
    geom::Vec2 size;
    bool over = false;
    std::size_t paragraph = 0;
    std::size_t overflow_read = SIZE_MAX;
    std::vector<Resume> resumes;
    std::optional<paint::RowsCut> cut;  // of its first `rows` rows, when its first paragraph ran past them
  };
  // The measure of `shown` resumed from that of `text` (see
  // `layout_size_after`); nothing when it cannot be.
  std::optional<Measure> resumed(std::string_view shown, std::size_t kept, std::string_view text,
                                 const paint::FontSpec& font, float wrap) const;
  Measure measure(std::string_view text, const paint::FontSpec& font, float wrap, std::size_t rows) const;
  // The pen after a paragraph's glyphs when they fit within `wrap`, shaped
  // in pieces and not kept; nothing once the pen passes `wrap`.
  // `read` is kept at the bytes HarfBuzz read.
  std::optional<float> fitting_pen(std::string_view paragraph, const paint::FontSpec& font, float wrap,
                                   std::size_t* read = nullptr) const;
  // A paragraph's glyphs placed: a short one shaped whole, a long one in pieces.
  std::vector<paint::Glyph> placed(std::string_view paragraph, const paint::FontSpec& font) const;
  std::vector<paint::Glyph> placed_in_pieces(std::string_view paragraph, const paint::FontSpec& font) const;
  // The script HarfBuzz guesses for a whole paragraph, as its tag: read
  // once a paragraph, as it may lie anywhere in it.
  static std::uint32_t paragraph_script(std::string_view paragraph);
  // Bytes from..to of the paragraph (on characters) shaped within the whole
  // paragraph as their context; with `cut`, only the glyphs before the last
  // safe break a margin inside the end that is not the paragraph's own (the
  // start, right to left), `next` then the cluster after them and `edge`
  // where they end (right to left: begin) in the paragraph's bytes.
  struct ShapedItem {
    std::vector<ShapedGlyph> glyphs;
    std::size_t next = 0;
    std::size_t edge = 0;
  };
  std::optional<ShapedItem> shape_item(std::string_view paragraph, std::uint32_t script, std::size_t from,
                                       std::size_t to, bool cut) const;
  // Calls `each` with the glyphs of each piece in visual order, the cluster
  // that follows them (the paragraph's size after the last piece) and the
  // bytes shaped so far; stops when it answers false.
  // Left to right, the walk may start at `start`, where a piece began when
  // the same bytes were walked before; `read`, when given, is kept at the
  // bytes HarfBuzz has read so far (its context past the pieces included),
  // or SIZE_MAX right to left.
  void shape_pieces(std::string_view paragraph, std::size_t piece,
                    const std::function<bool(std::span<const ShapedGlyph>, std::size_t, std::size_t)>& each,
                    std::size_t start = 0, std::size_t* read = nullptr) const;
  // The most bytes HarfBuzz reads past an item: five characters of context.
  static constexpr std::size_t CONTEXT_BYTES = 32;
  // How the rows of a long paragraph came: all of them (`Whole`); more
  // than were asked for, the rest not shaped (`Cut`); or, rarely, rows that
  // the whole paragraph does not have, as it fits on one row though a glyph
  // before its last overflows (`Unfit`: lay it out whole instead).
  enum class Streamed { Whole, Cut, Unfit };
  // Glyphs first..=last of `glyphs`, moved left by x0, make a row.
  using RowSink = std::function<void(const std::vector<paint::Glyph>& glyphs, std::size_t first, std::size_t last,
                                     float x0)>;
  // Told after each piece but the last, left to right: the bytes shaped and
  // read, the placing and the breaker, and the rows closed so far.
  using Checkpoint = std::function<void(std::size_t edge, std::size_t read, const Placing& placing,
                                        const RowBreaker& breaker, std::size_t closed)>;
  // Shapes a long paragraph in pieces and breaks it into rows as they come,
  // keeping only the glyphs of the row still open, and hands each row to
  // `row` in order; stops once more than `rows` rows are known (`Cut`, all
  // rows closed by then handed over). With `resume`, the paragraph starts
  // with the bytes of the one that state was taken from, up to its `read`,
  // and goes on from there.
  Streamed stream_rows(std::string_view paragraph, const paint::FontSpec& font, float wrap, std::size_t rows,
                       const RowSink& row, const StreamState* resume = nullptr,
                       const Checkpoint& checkpoint = {}) const;

  Shaper(std::unique_ptr<Handles> handles, FaceMetrics metrics, std::uint8_t face_index);

  std::unique_ptr<Handles> handles_;
  FaceMetrics metrics_;
  std::uint8_t face_index_ = 0;
  // Layout works through a const shaper, as measuring does; the engine is
  // single-threaded, so a shaper is not shared across threads.
  mutable LayoutCache cache_;
  mutable LayoutCache head_cache_;  // heads that are not whole, keyed as whole layouts are
  mutable TextCache<Measure> sizes_;
};

}  // namespace quernel::text
