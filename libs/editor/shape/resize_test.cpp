#include "editor/shape/resize.h"
#include "editor/testing/print.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quernel::editor::shape {
namespace {

using geom::Rect;
using geom::Vec2;
using render::ResizeMode;

Rect rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

TEST(IconAfterResize, SmallIconInsideFollowsTheCentre) {
  const Rect icon = rect(40, 40, 60, 60);
  const Rect before = rect(0, 0, 100, 100);
  const Rect after = rect(30, 0, 170, 120);  // centre moves by (50, 10)
  EXPECT_EQ(icon_rect_after_resize(icon, before, after), rect(90, 50, 110, 70));
}

TEST(IconAfterResize, PulledBackInsideOrCentredWhenTooLarge) {
  const Rect before = rect(0, 0, 300, 300);
  // Wider than the shrunk block: centred horizontally; the vertical extent
  // sticks out at the top and comes back onto the block's top edge.
  const Rect wide = rect(0, 0, 200, 50);
  const Rect after = rect(0, 100, 150, 250);
  const Rect moved = icon_rect_after_resize(wide, before, after);
  EXPECT_FLOAT_EQ((moved.min.x + moved.max.x) / 2, 75.0f);
  EXPECT_FLOAT_EQ(moved.min.y, 100.0f);
  EXPECT_FLOAT_EQ(moved.width(), 200.0f);
  EXPECT_FLOAT_EQ(moved.height(), 50.0f);
  // An icon hanging past the bottom-right end is pulled back onto it.
  const Rect corner = rect(250, 250, 300, 300);
  const Rect out = icon_rect_after_resize(corner, before, rect(0, 0, 200, 200));
  EXPECT_EQ(out, rect(150, 150, 200, 200));
}

TEST(SnapResizeAspect, SnapsOnlyNearTheDiagonal) {
  // (20, 20) lies about 8.9 px from the 2:1 diagonal.
  EXPECT_FALSE(snap_resize_aspect(rect(0, 0, 1, 1), ResizeMode::RightBottom, rect(0, 0, 20, 20), 2, 6));

  const auto near = snap_resize_aspect(rect(0, 0, 1, 1), ResizeMode::RightBottom,
                                       rect(0, 0, 20, 10 + 3), 2, 6);
  ASSERT_TRUE(near);
  EXPECT_EQ(near->min, (geom::Pos2{0, 0}));
  EXPECT_NEAR(near->width() / near->height(), 2.0f, 0.001f);

  // LeftTop keeps the fixed corner (30, 30) exactly; (10, 20) lies on the
  // diagonal, the drag 2 px off it at a right angle.
  const auto lt = snap_resize_aspect(rect(0, 0, 30, 30), ResizeMode::LeftTop,
                                     rect(10 - 0.8944272f, 20 + 1.7888544f, 40, 40), 2, 6);
  ASSERT_TRUE(lt);
  EXPECT_EQ(lt->max, (geom::Pos2{30, 30}));
  EXPECT_NEAR(lt->min.x, 10.0f, 1e-4f);
  EXPECT_NEAR(lt->min.y, 20.0f, 1e-4f);
}

TEST(SnapResizeAspect, DegenerateDragsGiveNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Rect box = rect(0, 0, 10, 10);
  EXPECT_FALSE(snap_resize_aspect(box, ResizeMode::RightBottom, rect(0, 0, 0, 5), 1, 100));
  EXPECT_FALSE(snap_resize_aspect(box, ResizeMode::RightBottom, rect(0, 0, nan, 5), 1, 100));
  EXPECT_FALSE(snap_resize_aspect(box, ResizeMode::RightBottom, rect(0, 0, 5, 5), nan, 100));
  EXPECT_FALSE(snap_resize_aspect(box, ResizeMode::RightBottom, rect(0, 0, 5, 5), 1, nan));
  // A drag into the opposite quadrant still projects onto its own diagonal.
  EXPECT_TRUE(snap_resize_aspect(box, ResizeMode::RightBottom, rect(0, 0, -5, -5), 1, 1));
}

TEST(DraggedCornerRect, MovesOneCornerAndNormalises) {
  const Rect r = rect(0, 0, 100, 60);
  EXPECT_EQ(dragged_corner_rect(r, ResizeMode::RightBottom, Vec2{10, 20}), rect(0, 0, 110, 80));
  EXPECT_EQ(dragged_corner_rect(r, ResizeMode::LeftTop, Vec2{150, 0}), rect(100, 0, 150, 60));
  EXPECT_EQ(dragged_corner_rect(r, ResizeMode::RightTop, Vec2{0, 100}), rect(0, 60, 100, 100));
  const Rect nan_drag = dragged_corner_rect(r, ResizeMode::LeftBottom,
                                            Vec2{std::numeric_limits<float>::quiet_NaN(), 0});
  EXPECT_TRUE(std::isnan(nan_drag.min.x));
  EXPECT_TRUE(std::isnan(nan_drag.max.x));
  EXPECT_EQ(nan_drag.max.y, 60.0f);
}

}  // namespace
}  // namespace quernel::editor::shape

namespace quernel::editor::shape {
namespace {

TEST(ResizePinShift, PinsRideUpAtMostByTheEmptyRowsAbove) {
  EXPECT_EQ(resize_pin_shift(5, 5, 300), 0u);
  EXPECT_EQ(resize_pin_shift(5, 5, 150), 3u);
  EXPECT_EQ(resize_pin_shift(5, 5, 60), 5u);
  // Slots 2 and 5 keep their span: slot 5 still overflows by one.
  EXPECT_EQ(resize_pin_shift(2, 5, 180), 2u);
  EXPECT_EQ(resize_pin_shift(0, 3, std::numeric_limits<float>::quiet_NaN()), 0u);
}

}  // namespace
}  // namespace quernel::editor::shape

namespace quernel::editor::shape {
namespace {

TEST(RectWithinBounds, ContainMovesWithoutShrinking) {
  const Rect bounds = rect(0, 0, 100, 100);
  EXPECT_EQ(contain_rect(rect(90, -10, 120, 20), bounds), rect(70, 0, 100, 30));
  EXPECT_EQ(contain_rect(rect(10, 10, 20, 20), bounds), rect(10, 10, 20, 20));
  // Larger than the bounds: its start meets theirs, its size stays.
  EXPECT_EQ(contain_rect(rect(50, 50, 250, 60), bounds), rect(0, 50, 200, 60));
}

TEST(RectWithinBounds, ClampKeepsOnlyTheDraggedCornerInside) {
  const Rect bounds = rect(0, 0, 100, 100);
  EXPECT_EQ(clamp_resize_within(ResizeMode::RightBottom, rect(10, 10, 150, 120), bounds), rect(10, 10, 100, 100));
  EXPECT_EQ(clamp_resize_within(ResizeMode::LeftTop, rect(-5, -5, 150, 120), bounds), rect(0, 0, 150, 120));
  EXPECT_EQ(clamp_resize_within(ResizeMode::RightTop, rect(10, -5, 50, 50), bounds), rect(10, 0, 50, 50));
}

}  // namespace
}  // namespace quernel::editor::shape
