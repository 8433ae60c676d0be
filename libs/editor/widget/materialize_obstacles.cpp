#include "editor/widget/materialize_obstacles.h"

#include <algorithm>
#include <utility>

namespace quernel::editor::widget {

namespace {

using Intervals = std::vector<std::pair<std::int64_t, std::int64_t>>;

// True when f holds for a rectangle filed under key v; stops asking after
// the first.
template <class F>
bool any_under(const router::IntervalIndex& index, std::int64_t v, F&& f) {
  bool found = false;
  index.for_each_containing(v, [&](std::uint32_t k) { found = found || f(k); });
  return found;
}

}  // namespace

Obstacles::Obstacles(std::vector<router::Block> rects) : rects_(std::move(rects)) {
  Intervals rows;
  Intervals cols;
  rows.reserve(rects_.size());
  cols.reserve(rects_.size());
  for (const router::Block& b : rects_) {
    rows.emplace_back(b.y0, b.y1);  // an empty interval (y0 > y1) is filed nowhere
    cols.emplace_back(b.x0, b.x1);
  }
  rows_ = router::IntervalIndex(rows);
  cols_ = router::IntervalIndex(cols);
}

bool Obstacles::covers(router::Point p) const {
  const std::int32_t x = p.x.value;
  return any_under(rows_, p.y.value, [&](std::uint32_t k) { return rects_[k].x0 <= x && x <= rects_[k].x1; });
}

bool Obstacles::blocks(router::Point a, router::Point b) const {
  const std::int32_t xa = a.x.value, ya = a.y.value, xb = b.x.value, yb = b.y.value;
  if (ya == yb && xa != xb) {
    const std::int32_t lo = std::min(xa, xb), hi = std::max(xa, xb);
    return any_under(rows_, ya, [&](std::uint32_t k) { return lo < rects_[k].x1 && rects_[k].x0 < hi; });
  }
  if (xa == xb && ya != yb) {
    const std::int32_t lo = std::min(ya, yb), hi = std::max(ya, yb);
    return any_under(cols_, xa, [&](std::uint32_t k) { return lo < rects_[k].y1 && rects_[k].y0 < hi; });
  }
  return false;
}

bool Obstacles::hugs(router::Point a, router::Point b) const {
  const std::int32_t xa = a.x.value, ya = a.y.value, xb = b.x.value, yb = b.y.value;
  const bool horizontal = ya == yb && xa != xb;
  const bool vertical = xa == xb && ya != yb;
  if (!horizontal && !vertical) return false;
  const router::IntervalIndex& index = horizontal ? rows_ : cols_;
  const std::int64_t line = horizontal ? ya : xa;
  const auto hug = [&](std::uint32_t k) { return rects_[k].hugs_wire(xa, ya, xb, yb, 1); };
  // Every rectangle with an edge line within one cell of the leg is filed
  // under one of these three lines.
  return any_under(index, line - 1, hug) || any_under(index, line, hug) || any_under(index, line + 1, hug);
}

}  // namespace quernel::editor::widget
