#include "editor/edit/free_pixels.h"

#include <cmath>
#include <utility>

#include "editor/edit/extent.h"
#include "editor/shape/world_rect.h"

namespace quernel::editor::edit {
namespace {

// Centres in 64-bit float so that the centring does not depend on how the
// sum of two far-apart floats rounds.
float middle(float a, float b) { return static_cast<float>((static_cast<double>(a) + b) * 0.5); }

float hold_shift(float i0, float i1, float b0, float b1) {
  if (i1 - i0 >= b1 - b0) return middle(b0, b1) - middle(i0, i1);
  if (b0 > i0) return b0 - i0;
  if (i1 > b1) return b1 - i1;
  return 0.0f;
}

}  // namespace

doc::ScreenRect screen_rect(const geom::Rect& r) {
  return doc::ScreenRect{{doc::FracVal::from_pixels(r.min.x), doc::FracVal::from_pixels(r.min.y)},
                         {doc::FracVal::from_pixels(r.width()), doc::FracVal::from_pixels(r.height())}};
}

geom::Rect normalised(geom::Rect box) {
  if (box.min.x > box.max.x) std::swap(box.min.x, box.max.x);
  if (box.min.y > box.max.y) std::swap(box.min.y, box.max.y);
  return box;
}

doc::ScreenRect shifted(const doc::ScreenRect& r, geom::Vec2 d) {
  // A NaN component would wipe the picture's place and size to 0; it moves
  // nothing instead, as it snaps to no cell on the grid.
  if (std::isnan(d.x)) d.x = 0.0f;
  if (std::isnan(d.y)) d.y = 0.0f;
  return screen_rect(shape::world_rect(r).translate(d));
}

geom::Rect held_inside(const geom::Rect& icon, const geom::Rect& block) {
  return icon.translate({hold_shift(icon.min.x, icon.max.x, block.min.x, block.max.x),
                         hold_shift(icon.min.y, icon.max.y, block.min.y, block.max.y)});
}

bool in_screen_range(const doc::ScreenRect& r) {
  return in_extent(r.top_left.x) && in_extent(r.top_left.y) && in_extent(r.size.w) && in_extent(r.size.h);
}

}  // namespace quernel::editor::edit
