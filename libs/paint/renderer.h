#pragma once
// The drawing interface every draw routine is written against. Routines are
// templates over the renderer type, so one routine runs on a `Recording`
// (it records a display list) or on an `Extent` (it only measures), and what
// is measured is exactly what is drawn.
//
// Positions are world pixels; colours are (palette index, opacity) pairs.
// Text is placed by an anchor (paint/anchor.h) and returns its placed box.

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "geom/rect.h"
#include "paint/anchor.h"
#include "paint/color.h"
#include "paint/font_spec.h"
#include "paint/picture.h"
#include "paint/text.h"

namespace quernel::paint {

template <class R>
concept Renderer = requires(R& r, const R& cr, Anchor anchor, std::string owned,
                            std::string_view text, const FontSpec& font, Color color,
                            geom::Pos2 pos, float length, const geom::Rect& rect, Stroke stroke,
                            std::span<const geom::Pos2> points, const Picture& picture) {
  // One text, unwrapped (its own line feeds still start lines); the placed box.
  { r.text(anchor, std::move(owned), font, color, pos) } -> std::same_as<geom::Rect>;
  // One text wrapped within a width (WorldPx::UNBOUNDED: never); the placed box.
  { r.text_wrapped(anchor, text, font, color, pos, length) } -> std::same_as<geom::Rect>;
  // One unwrapped text turned a quarter turn clockwise (reading downwards),
  // its unturned top-left corner at `pos`.
  { r.text_turned(text, font, color, pos) } -> std::same_as<void>;
  // World-pixel sizes of a text laid out unwrapped, and within a wrap width.
  { r.text_size(text, font) } -> std::same_as<geom::Vec2>;
  { r.text_size_wrapped(text, font, length) } -> std::same_as<geom::Vec2>;
  // The layout at device scale, and that scale (device px per world px).
  { r.laid_out(text, font, length) } -> std::same_as<Layout>;
  { cr.scale() } -> std::same_as<float>;

  // A rectangle outline.
  { r.stroke_rect(rect, stroke) } -> std::same_as<void>;
  // A disc of a radius, filled (no colour: not filled) and stroked.
  { r.disc(pos, stroke, length, color) } -> std::same_as<void>;
  // An open polyline.
  { r.path(points, stroke) } -> std::same_as<void>;
  // A closed polygon, filled and stroked.
  { r.polygon(points, color, stroke) } -> std::same_as<void>;
  // A position that belongs to the drawing without painting anything.
  { r.point(pos) } -> std::same_as<void>;
  // A picture stretched into a rectangle.
  { r.image(picture, rect) } -> std::same_as<void>;
};

// The first `rows` rows of a text's layout through a renderer (device
// scale): from the renderer's own head when it has one, which shapes only
// those rows, else cut from the whole layout.
template <Renderer R>
HeadLayout laid_out_head(R& renderer, std::string_view text, const FontSpec& font, float wrap,
                         std::size_t rows) {
  if constexpr (requires { { renderer.laid_out_head(text, font, wrap, rows) } -> std::same_as<HeadLayout>; })
    return renderer.laid_out_head(text, font, wrap, rows);
  else
    return head_of(renderer.laid_out(text, font, wrap), rows);
}

// The size of a text's layout through a renderer (device scale): from the
// renderer's own when it has one, which copies no layout, else the layout's.
template <Renderer R>
geom::Vec2 laid_out_size(const R& renderer, std::string_view text, const FontSpec& font, float wrap) {
  if constexpr (requires { { renderer.laid_out_size(text, font, wrap) } -> std::same_as<geom::Vec2>; })
    return renderer.laid_out_size(text, font, wrap);
  else
    return renderer.laid_out(text, font, wrap).size;
}

// What cutting a text after `rows` rows of its layout (device scale) needs
// of them when it has more, else nothing: from the renderer's own when it
// has one, else from the head of one more row.
template <Renderer R>
std::optional<RowsCut> laid_out_rows_cut(R& renderer, std::string_view text, const FontSpec& font, float wrap,
                                         std::size_t rows) {
  if constexpr (requires { { renderer.laid_out_rows_cut(text, font, wrap, rows) } -> std::same_as<std::optional<RowsCut>>; })
    return renderer.laid_out_rows_cut(text, font, wrap, rows);
  else
    return rows_cut_of(paint::laid_out_head(renderer, text, font, wrap, rows + 1), rows);
}

// The size of the layout of `shown`, a text whose first `kept` bytes are
// those of `text` (device scale): from the renderer's own when it has one,
// which goes on from where `text` was measured, else as laid_out_size.
template <Renderer R>
geom::Vec2 laid_out_size_after(const R& renderer, std::string_view shown, std::size_t kept, std::string_view text,
                               const FontSpec& font, float wrap) {
  if constexpr (requires { { renderer.laid_out_size_after(shown, kept, text, font, wrap) } -> std::same_as<geom::Vec2>; })
    return renderer.laid_out_size_after(shown, kept, text, font, wrap);
  else
    return paint::laid_out_size(renderer, shown, font, wrap);
}

// The size of a text's layout through a renderer (device scale) when it
// has at most `rows` rows, else nothing: from the renderer's own when it
// has one, else from the head of one more row.
template <Renderer R>
std::optional<geom::Vec2> laid_out_size_within(R& renderer, std::string_view text, const FontSpec& font, float wrap,
                                               std::size_t rows) {
  if constexpr (requires { { renderer.laid_out_size_within(text, font, wrap, rows) } -> std::same_as<std::optional<geom::Vec2>>; })
    return renderer.laid_out_size_within(text, font, wrap, rows);
  else
    return size_within(paint::laid_out_head(renderer, text, font, wrap, rows + 1), rows);
}

// A wrapped text whose size at device scale, as `laid_out_size` gives it,
// is known: through the renderer's own operation when it has one (the text
// is not laid out or looked up again), else through `text_wrapped`.
template <Renderer R>
geom::Rect text_wrapped_laid(R& renderer, Anchor anchor, std::string_view text, const FontSpec& font, Color color,
                             geom::Pos2 pos, float wrap, geom::Vec2 laid) {
  if constexpr (requires { { renderer.text_wrapped_laid(anchor, text, font, color, pos, wrap, laid) } -> std::same_as<geom::Rect>; })
    return renderer.text_wrapped_laid(anchor, text, font, color, pos, wrap, laid);
  else
    return renderer.text_wrapped(anchor, text, font, color, pos, wrap);
}

// Room for about `more` operations in a renderer that records them;
// nothing for any other.
template <Renderer R>
void reserve_ops(R& renderer, std::size_t more) {
  if constexpr (requires { renderer.reserve_ops(more); }) renderer.reserve_ops(more);
}

// Tells a renderer whose text service keeps layouts that a pass over a
// whole scope begins, so that the layouts it uses stay kept; nothing for
// any other renderer.
template <Renderer R>
void begin_pass(const R& renderer) {
  if constexpr (requires { renderer.begin_pass(); }) renderer.begin_pass();
}

}  // namespace quernel::paint
