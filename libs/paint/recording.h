#pragma once
// The renderer that records a display list for the host to paint. It lays
// text out through a text layout service (the shaper of one face) and maps
// world pixels to device pixels: position x scale + pan offset + view origin.

#include <bit>
#include <chrono>
#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/huge_pages.h"
#include "geom/rect.h"
#include "paint/anchor.h"
#include "paint/color.h"
#include "paint/draw_op.h"
#include "paint/font_spec.h"
#include "paint/huge_pages.h"
#include "paint/palette.h"
#include "paint/picture.h"
#include "paint/text.h"

namespace quernel::paint {

// The host's view: the device position of the world origin before panning.
struct View {
  geom::Vec2 origin;
};

// When the frame being recorded is shown, for hosts that animate; no
// drawing operation reads it.
struct FrameTiming {
  std::chrono::nanoseconds interval{0};
  std::chrono::nanoseconds time{0};
};

template <TextLayout L>
class Recording {
 public:
  // `layout` must outlive the recording.
  Recording(const L& layout, Palette palette, View view = {}, float scale = 1.0f,
            geom::Vec2 pan = {}, FrameTiming timing = {})
      : layout_(&layout), palette_(palette), view_(view), scale_(scale), pan_(pan),
        timing_(timing) {}

  const std::vector<DrawOp>& ops() const { return ops_; }
  std::vector<DrawOp> take_ops() { return std::exchange(ops_, {}); }
  // Room for `more` operations, so that a big scene's display list is not
  // moved as it grows, in huge pages where it spans them.
  void reserve_ops(std::size_t more) {
    if (ops_.capacity() >= ops_.size() + more) return;
    ops_.reserve(ops_.size() + more);
    base::ask_huge_pages(ops_.data(), ops_.capacity() * sizeof(DrawOp));
  }
  const Palette& palette() const { return palette_; }
  const View& view() const { return view_; }
  geom::Vec2 pan() const { return pan_; }
  const FrameTiming& timing() const { return timing_; }
  float scale() const { return scale_; }

  // The text's layout at device scale: font size x scale, wrap width
  // max(wrap x scale, 0) (a NaN product gives 0).
  Layout laid_out(std::string_view text, const FontSpec& font, float wrap) const {
    return at_device_size(font, [&](const FontSpec& sized) { return layout_->layout(text, sized, device_wrap(wrap)); });
  }

  // The size of that layout, from a service that keeps its layouts (it
  // then hands out no copy), else from a fresh copy.
  geom::Vec2 laid_out_size(std::string_view text, const FontSpec& font, float wrap) const {
    if constexpr (requires { { layout_->layout_size(text, font, wrap) } -> std::same_as<geom::Vec2>; })
      return at_device_size(font, [&](const FontSpec& sized) { return layout_->layout_size(text, sized, device_wrap(wrap)); });
    else
      return at_device_size(font, [&](const FontSpec& sized) { return layout_->layout(text, sized, device_wrap(wrap)).size; });
  }

  // The size of the layout of `shown`, a text whose first `kept` bytes are
  // those of `text`: from a service that can go on from where it measured
  // `text`, else as laid_out_size gives it.
  geom::Vec2 laid_out_size_after(std::string_view shown, std::size_t kept, std::string_view text,
                                 const FontSpec& font, float wrap) const {
    if constexpr (requires { { layout_->layout_size_after(shown, kept, text, font, wrap) } -> std::same_as<geom::Vec2>; })
      return at_device_size(font, [&](const FontSpec& sized) {
        return layout_->layout_size_after(shown, kept, text, sized, device_wrap(wrap));
      });
    else
      return laid_out_size(shown, font, wrap);
  }

  // That size when the layout has at most `rows` rows, else nothing: from a
  // service that can tell without laying the text out whole, else from the
  // head of one more row.
  std::optional<geom::Vec2> laid_out_size_within(std::string_view text, const FontSpec& font, float wrap,
                                                 std::size_t rows) const {
    if constexpr (requires { { layout_->layout_size_within(text, font, wrap, rows) } -> std::same_as<std::optional<geom::Vec2>>; })
      return at_device_size(font, [&](const FontSpec& sized) {
        return layout_->layout_size_within(text, sized, device_wrap(wrap), rows);
      });
    else
      return size_within(laid_out_head(text, font, wrap, rows + 1), rows);
  }

  // What cutting the text after `rows` rows of that layout needs of them
  // when it has more, else nothing: from a service that kept it while
  // measuring, else from the head of one more row.
  std::optional<RowsCut> laid_out_rows_cut(std::string_view text, const FontSpec& font, float wrap,
                                           std::size_t rows) const {
    if constexpr (requires { { layout_->rows_cut(text, font, wrap, rows) } -> std::same_as<std::optional<RowsCut>>; })
      return at_device_size(font, [&](const FontSpec& sized) {
        return layout_->rows_cut(text, sized, device_wrap(wrap), rows);
      });
    else
      return rows_cut_of(laid_out_head(text, font, wrap, rows + 1), rows);
  }

  // The first `rows` rows of that layout, from a service that can stop
  // early (it then shapes only what those rows hold), else cut from the whole.
  HeadLayout laid_out_head(std::string_view text, const FontSpec& font, float wrap, std::size_t rows) const {
    if constexpr (requires { { layout_->layout_head(text, font, wrap, rows) } -> std::same_as<HeadLayout>; })
      return at_device_size(font, [&](const FontSpec& sized) { return layout_->layout_head(text, sized, device_wrap(wrap), rows); });
    else
      return at_device_size(font, [&](const FontSpec& sized) { return head_of(layout_->layout(text, sized, device_wrap(wrap)), rows); });
  }

  // Tells a service that keeps layouts that a pass over a whole scope
  // begins (see text::TextCache).
  void begin_pass() const {
    if constexpr (requires { layout_->begin_pass(); }) layout_->begin_pass();
  }

  geom::Rect text(Anchor anchor, std::string text, const FontSpec& font, Color color,
                  geom::Pos2 pos) {
    const std::uint32_t rgba = resolve(palette_, color);
    const geom::Rect rect = place(anchor, laid_out_size(text, font, WorldPx::UNBOUNDED), pos);
    record(TextOp{scaled(font), std::move(text), rect, rgba, anchor});
    return rect;
  }

  geom::Rect text_wrapped(Anchor anchor, std::string_view text, const FontSpec& font, Color color,
                          geom::Pos2 pos, float wrap) {
    return text_wrapped_laid(anchor, text, font, color, pos, wrap, laid_out_size(text, font, wrap));
  }

  // The same, the text's size as `laid_out_size` gives it already known (a
  // long text is then not looked up again).
  geom::Rect text_wrapped_laid(Anchor anchor, std::string_view text, const FontSpec& font, Color color,
                               geom::Pos2 pos, float wrap, geom::Vec2 laid) {
    const std::uint32_t rgba = resolve(palette_, color);
    const geom::Rect rect = place(anchor, laid, pos);
    record(WrappedTextOp{scaled(font), copy_text(text), rect, rgba, anchor, device_wrap(wrap)});
    return rect;
  }

  void text_turned(std::string_view text, const FontSpec& font, Color color, geom::Pos2 corner) {
    const std::uint32_t rgba = resolve(palette_, color);
    const geom::Vec2 size = laid_out_size(text, font, WorldPx::UNBOUNDED);
    record(TurnedTextOp{scaled(font), copy_text(text), device(corner), size, rgba});
  }

  geom::Vec2 text_size(std::string_view text, const FontSpec& font) const {
    return world(laid_out_size(text, font, WorldPx::UNBOUNDED));
  }

  geom::Vec2 text_size_wrapped(std::string_view text, const FontSpec& font, float wrap) const {
    return world(laid_out_size(text, font, wrap));
  }

  void stroke_rect(const geom::Rect& rect, Stroke stroke) {
    record(RectOp{{device(rect.min), device(rect.max)}, stroke.width * scale_,
                          resolve(palette_, stroke.color)});
  }

  void disc(geom::Pos2 center, Stroke stroke, float radius, Color fill) {
    record(DiscOp{device(center), radius * scale_, resolve(palette_, fill),
                          stroke.width * scale_, resolve(palette_, stroke.color)});
  }

  void path(std::span<const geom::Pos2> points, Stroke stroke) {
    record(PathOp{devices(points), stroke.width * scale_, resolve(palette_, stroke.color)});
  }

  void polygon(std::span<const geom::Pos2> points, Color fill, Stroke stroke) {
    record(PolygonOp{devices(points), resolve(palette_, fill), stroke.width * scale_,
                             resolve(palette_, stroke.color)});
  }

  void point(geom::Pos2 pos) { record(PointOp{device(pos)}); }

  // Taken by value: a picture made for the call is moved into its op, its
  // bytes' count not raised and lowered again.
  void image(Picture picture, const geom::Rect& rect) {
    record(ImageOp{std::move(picture), {device(rect.min), device(rect.max)}});
  }

 private:
  geom::Pos2 device(geom::Pos2 p) const {
    return {p.x * scale_ + pan_.x + view_.origin.x, p.y * scale_ + pan_.y + view_.origin.y};
  }

  std::vector<geom::Pos2> devices(std::span<const geom::Pos2> points) const {
    std::vector<geom::Pos2> out;
    out.reserve(points.size());
    for (const geom::Pos2 p : points) out.push_back(device(p));
    return out;
  }

  geom::Vec2 world(geom::Vec2 size) const { return {size.x / scale_, size.y / scale_}; }

  float device_size(const FontSpec& font) const { return font.size * scale_; }
  FontSpec scaled(const FontSpec& font) const { return with_size(font, device_size(font)); }

  float device_wrap(float wrap) const { return std::fmax(wrap * scale_, 0.0f); }

  // f(the font at device size): the font itself where scaling leaves its
  // size as it is (at scale 1), else a copy at that size. A copy raises and
  // lowers the count of the family's shared name, an atomic step that a
  // big scene's measures would pay for each of its texts.
  template <class F>
  auto at_device_size(const FontSpec& font, F&& f) const {
    const float size = device_size(font);
    if (std::bit_cast<std::uint32_t>(size) == std::bit_cast<std::uint32_t>(font.size)) return f(font);
    return f(with_size(font, size));
  }

  // The box of a laid-out size (device px) anchored at a world position.
  geom::Rect place(Anchor anchor, geom::Vec2 size, geom::Pos2 pos) const {
    const geom::Pos2 at = device(pos);
    const AnchoredCorner c = anchor_box(anchor, at.x, at.y, size.x, size.y);
    return {{c.x, c.y}, {c.x + size.x, c.y + size.y}};
  }

  const L* layout_;
  Palette palette_;
  View view_;
  float scale_;
  geom::Vec2 pan_;
  FrameTiming timing_;
  // Each op made in its slot of the list rather than moved in as a variant
  // (g++ 12 at -O3 takes the moved variant's members for uninitialized).
  template <class Op>
  void record(Op op) {
    ops_.emplace_back(std::in_place_type<Op>, std::move(op));
  }

  std::vector<DrawOp> ops_;
};

}  // namespace quernel::paint
