#pragma once
// The renderer that draws nothing and only accumulates the union of what a
// pass would draw, in world pixels. Text is measured through the inner
// renderer, so the bounds match what that renderer would record.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "geom/rect.h"
#include "paint/anchor.h"
#include "paint/bounds.h"
#include "paint/color.h"
#include "paint/font_spec.h"
#include "paint/picture.h"
#include "paint/renderer.h"
#include "paint/text.h"

namespace quernel::paint {

template <class R>
class Extent {
 public:
  // `inner` must outlive the extent; nothing is recorded into it.
  explicit Extent(R& inner) : inner_(&inner) {}

  const Bounds& bounds() const { return bounds_; }
  float scale() const { return inner_->scale(); }

  Layout laid_out(std::string_view text, const FontSpec& font, float wrap) const {
    return inner_->laid_out(text, font, wrap);
  }

  HeadLayout laid_out_head(std::string_view text, const FontSpec& font, float wrap, std::size_t rows) const {
    return paint::laid_out_head(*inner_, text, font, wrap, rows);
  }

  geom::Vec2 laid_out_size(std::string_view text, const FontSpec& font, float wrap) const {
    return paint::laid_out_size(*inner_, text, font, wrap);
  }

  std::optional<RowsCut> laid_out_rows_cut(std::string_view text, const FontSpec& font, float wrap,
                                           std::size_t rows) const {
    return paint::laid_out_rows_cut(*inner_, text, font, wrap, rows);
  }

  geom::Vec2 laid_out_size_after(std::string_view shown, std::size_t kept, std::string_view text,
                                 const FontSpec& font, float wrap) const {
    return paint::laid_out_size_after(*inner_, shown, kept, text, font, wrap);
  }

  std::optional<geom::Vec2> laid_out_size_within(std::string_view text, const FontSpec& font, float wrap,
                                                 std::size_t rows) const {
    return paint::laid_out_size_within(*inner_, text, font, wrap, rows);
  }

  void begin_pass() const { paint::begin_pass(*inner_); }

  geom::Rect text(Anchor anchor, std::string text, const FontSpec& font, Color,
                  geom::Pos2 pos) {
    return grow_by_text(anchor, text, font, WorldPx::UNBOUNDED, pos);
  }

  geom::Rect text_wrapped(Anchor anchor, std::string_view text, const FontSpec& font, Color,
                          geom::Pos2 pos, float wrap) {
    return grow_by_text(anchor, text, font, wrap, pos);
  }

  geom::Rect text_wrapped_laid(Anchor anchor, std::string_view, const FontSpec&, Color, geom::Pos2 pos, float,
                               geom::Vec2 laid) {
    return grow_by_size(anchor, world(laid), pos);
  }

  // The footprint is the box the turned text really covers: left of the
  // corner by its height and down from it by its width, so bounds and hit
  // tests agree with what is painted.
  void text_turned(std::string_view text, const FontSpec& font, Color, geom::Pos2 corner) {
    const geom::Vec2 size = world_size(text, font, WorldPx::UNBOUNDED);
    if (size.x == 0.0f && size.y == 0.0f) return;
    bounds_.grow({corner.x - size.y, corner.y}, {corner.x, corner.y + size.x});
  }

  geom::Vec2 text_size(std::string_view text, const FontSpec& font) const {
    return inner_->text_size(text, font);
  }

  geom::Vec2 text_size_wrapped(std::string_view text, const FontSpec& font, float wrap) const {
    return inner_->text_size_wrapped(text, font, wrap);
  }

  void stroke_rect(const geom::Rect& rect, Stroke stroke) { bounds_.stroked(rect, stroke.width); }
  void disc(geom::Pos2 center, Stroke stroke, float radius, Color) {
    bounds_.disc(center, stroke.width, radius);
  }
  void path(std::span<const geom::Pos2> points, Stroke) { bounds_.path(points); }
  void polygon(std::span<const geom::Pos2> points, Color, Stroke) { bounds_.path(points); }
  void point(geom::Pos2 pos) { bounds_.point(pos); }
  void image(const Picture&, const geom::Rect& rect) { bounds_.grow(rect); }

 private:
  geom::Vec2 world(geom::Vec2 laid) const {
    const float scale = inner_->scale();
    return {laid.x / scale, laid.y / scale};
  }

  geom::Vec2 world_size(std::string_view text, const FontSpec& font, float wrap) const {
    return world(paint::laid_out_size(*inner_, text, font, wrap));
  }

  geom::Rect grow_by_text(Anchor anchor, std::string_view text, const FontSpec& font, float wrap,
                          geom::Pos2 pos) {
    return grow_by_size(anchor, world_size(text, font, wrap), pos);
  }

  // Text boxes are anchored at the world position itself; a layout of no
  // width and no height (NaN counts as some) adds nothing.
  geom::Rect grow_by_size(Anchor anchor, geom::Vec2 size, geom::Pos2 pos) {
    const AnchoredCorner c = anchor_box(anchor, pos.x, pos.y, size.x, size.y);
    const geom::Rect rect{{c.x, c.y}, {c.x + size.x, c.y + size.y}};
    if (!(size.x == 0.0f && size.y == 0.0f)) bounds_.grow(rect);
    return rect;
  }

  R* inner_;
  Bounds bounds_;
};

}  // namespace quernel::paint
