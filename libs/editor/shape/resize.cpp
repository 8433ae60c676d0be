/*
 * Pure rectangle rules for dragging a shape's corner. `dragged_corner_rect` builds the live,
 * normalised rectangle. `clamp_resize_within` and `contain_rect` keep a rectangle inside bounds.
 * `snap_resize_aspect` pulls the dragged corner onto a ratio diagonal, and
 * `icon_rect_after_resize` carries a block's icon into its new rectangle. `resize_pin_shift`
 * counts how many slots the pins move up. No state is shared, so the functions can be called in
 * any order.
 */
#include "editor/shape/resize.h"

#include <algorithm>
#include <cmath>

#include "geom/grid.h"

namespace quernel::editor::shape {

using geom::Pos2;
using geom::Rect;
using geom::Vec2;
using render::ResizeMode;

namespace {

// The shift along one axis that brings the icon extent [a0, a1] back onto
// the block extent [b0, b1].
float axis_shift(float a0, float a1, float b0, float b1) {
  // An icon at least as large as the block on this axis cannot fit, so the middles are lined up
  // instead.
  if (a1 - a0 >= b1 - b0) {
    // Middles in double precision so that the centring does not depend on
    // the order of the additions.
    const float mid_a = static_cast<float>((static_cast<double>(a0) + a1) / 2.0);
    const float mid_b = static_cast<float>((static_cast<double>(b0) + b1) / 2.0);
    return mid_b - mid_a;
  }
  // The icon starts before the block, so it is pushed forward. Test: an icon at 250..300, moved
  // with the centre to 200..250, meets a block ending at 200 on the next branch and is shifted by
  // -50 to 150..200.
  if (b0 > a0) return b0 - a0;
  if (b1 < a1) return b1 - a1;
  return 0.0f;
}

// A zero drag never reaches this, since `snap_resize_aspect` returns first on zero.
float sign_of(float v) { return std::signbit(v) ? -1.0f : 1.0f; }

// One axis of a dragged corner: a NaN on either side keeps the moved value.
void span(float moved, float fixed, float& lo, float& hi) {
  // Comparing NaN would pick an arbitrary order; giving both ends the moved value keeps the NaN
  // visible.
  if (std::isnan(moved) || std::isnan(fixed)) {
    lo = hi = moved;
    return;
  }
  lo = moved < fixed ? moved : fixed;
  hi = moved < fixed ? fixed : moved;
}

}  // namespace

Rect icon_rect_after_resize(const Rect& icon, const Rect& before, const Rect& after) {
  // The icon first moves with the block's centre; only then is it pulled back inside.
  const Vec2 moved_by = after.center() - before.center();
  const Rect i = icon.translate(moved_by);
  const Vec2 shift{axis_shift(i.min.x, i.max.x, after.min.x, after.max.x),
                   axis_shift(i.min.y, i.max.y, after.min.y, after.max.y)};
  return i.translate(shift);
}

std::optional<Rect> snap_resize_aspect(const Rect& bbox, ResizeMode mode, const Rect& resized,
                                       float ratio, float threshold) {
  Pos2 fixed;
  Pos2 moving;
  // The fixed corner comes from the original `bbox` and the moving one from `resized`, so a drag
  // past the fixed corner still measures from it.
  switch (mode) {
    case ResizeMode::LeftTop:
      fixed = bbox.max;
      moving = resized.min;
      break;
    case ResizeMode::RightTop:
      fixed = {bbox.min.x, bbox.max.y};
      moving = {resized.max.x, resized.min.y};
      break;
    case ResizeMode::LeftBottom:
      fixed = {bbox.max.x, bbox.min.y};
      moving = {resized.min.x, resized.max.y};
      break;
    case ResizeMode::RightBottom:
      fixed = bbox.min;
      moving = resized.max;
      break;
  }
  const Vec2 d = moving - fixed;
  // A zero drag on either axis has no quadrant for the diagonal and gives nothing. NaN passes here
  // but fails a later test.
  if (d.x == 0.0f || d.y == 0.0f) return std::nullopt;
  // This is the unit direction of the diagonal in the drag's own quadrant. With ratio 2 and a drag
  // to (20, 13) it is (2, 1)/√5.
  Vec2 u{ratio * sign_of(d.x), sign_of(d.y)};
  const float len = std::hypot(u.x, u.y);
  if (len > 0.0f) u = Vec2{u.x / len, u.y / len};
  const float t = d.x * u.x + d.y * u.y;
  // A non-positive projection happens only with a negative or NaN ratio; NaN fails `t > 0` too.
  if (!(t > 0.0f)) return std::nullopt;
  // The foot is the perpendicular projection of the dragged corner onto the diagonal. For (20, 13)
  // it is (21.2, 10.6), about 2.7 px away, so within 6 px the result is 0..21.2 × 0..10.6.
  const Pos2 foot = fixed + u * t;
  // Written as a negation so that a NaN threshold or distance rejects the snap.
  if (!(moving.distance(foot) <= threshold)) return std::nullopt;
  // `fmin` and `fmax` order the corners, so a drag into any quadrant gives a normalised rectangle.
  return Rect{{std::fmin(fixed.x, foot.x), std::fmin(fixed.y, foot.y)},
              {std::fmax(fixed.x, foot.x), std::fmax(fixed.y, foot.y)}};
}

std::uint32_t resize_pin_shift(std::uint32_t lowest, std::uint32_t highest, float height) {
  // max_pin_slot never answers below 0.
  const auto capacity = static_cast<std::uint32_t>(geom::grid::max_pin_slot(height));
  // Worked from the test (5, 5, 150) giving 3: the pins would need to climb 3 slots, so the
  // capacity is 2. `min` with `lowest` stops the pins short of slot 0 and avoids unsigned wrap.
  const std::uint32_t excess = highest > capacity ? highest - capacity : 0;
  return std::min(lowest, excess);
}

namespace {
float contain_axis(float lo, float hi, float b_lo, float b_hi) {
  // A rectangle that is too large, or starts before the bounds, is shifted so that its start meets
  // theirs. For example, 90..120 in 0..100 takes the next branch and moves by -20 to 70..100.
  if (hi - lo >= b_hi - b_lo || lo < b_lo) return b_lo - lo;
  if (hi > b_hi) return b_hi - hi;
  return 0.0f;
}
// `fmin` returns `hi` for a NaN `v`, so a NaN coordinate ends up clamped to the upper bound.
float clamp_into(float v, float lo, float hi) { return std::fmax(lo, std::fmin(v, hi)); }
}  // namespace

Rect contain_rect(const Rect& rect, const Rect& bounds) {
  return rect.translate({contain_axis(rect.min.x, rect.max.x, bounds.min.x, bounds.max.x),
                         contain_axis(rect.min.y, rect.max.y, bounds.min.y, bounds.max.y)});
}

Rect clamp_resize_within(ResizeMode mode, const Rect& resized, const Rect& bounds) {
  Rect out = resized;
  const bool left = mode == ResizeMode::LeftTop || mode == ResizeMode::LeftBottom;
  const bool top = mode == ResizeMode::LeftTop || mode == ResizeMode::RightTop;
  // These are references into `out`, so only the dragged corner's coordinates change.
  float& x = left ? out.min.x : out.max.x;
  float& y = top ? out.min.y : out.max.y;
  x = clamp_into(x, bounds.min.x, bounds.max.x);
  y = clamp_into(y, bounds.min.y, bounds.max.y);
  return out;
}

Rect dragged_corner_rect(const Rect& r, ResizeMode corner, Vec2 offset) {
  const bool left = corner == ResizeMode::LeftTop || corner == ResizeMode::LeftBottom;
  const bool top = corner == ResizeMode::LeftTop || corner == ResizeMode::RightTop;
  // The moved corner is the named one plus the offset; the fixed one is its opposite.
  const float mx = (left ? r.min.x : r.max.x) + offset.x;
  const float my = (top ? r.min.y : r.max.y) + offset.y;
  const float fx = left ? r.max.x : r.min.x;
  const float fy = top ? r.max.y : r.min.y;
  Rect out;
  // `span` normalises, so dragging past the opposite edge flips the rectangle: LeftTop moved by
  // +150 in x on 0..100 gives 100..150.
  span(mx, fx, out.min.x, out.max.x);
  span(my, fy, out.min.y, out.max.y);
  return out;
}

}  // namespace quernel::editor::shape
