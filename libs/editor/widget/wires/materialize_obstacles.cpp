#include "editor/widget/wires/materialize_obstacles.h"

#include <algorithm>
#include <optional>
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

// Each test asks the tiles, when they serve, what the intervals answer: a
// rectangle found through a row (column) interval is one whose interval is
// not inverted and holds the line, which the tiles' answers are tested for.
bool holds(std::int64_t lo, std::int64_t hi, std::int64_t v) { return lo <= v && v <= hi; }
// Whether the interval [lo, hi] holds one of v - 1, v and v + 1.
bool holds_near(std::int64_t lo, std::int64_t hi, std::int64_t v) { return lo <= hi && lo <= v + 1 && v - 1 <= hi; }

// What the tiles, when there are any and they serve, answer of the
// rectangles near the box of the leg from a to b.
template <class F>
std::optional<bool> ask_tiles(const RectTiles* tiles, router::Point a, router::Point b, F&& f) {
  if (tiles == nullptr) return std::nullopt;
  return tiles->any_near(std::min(a.x.value, b.x.value), std::min(a.y.value, b.y.value), std::max(a.x.value, b.x.value),
                         std::max(a.y.value, b.y.value), f);
}

// Whether the rectangle holds the point, edges included.
bool holds_point(const router::Block& r, std::int32_t x, std::int32_t y) {
  return holds(r.y0, r.y1, y) && r.x0 <= x && x <= r.x1;
}

// A leg from a to b along one axis: the line it runs on and the stretch
// [lo, hi] it spans. None for a point or a slanted pair, which nothing
// blocks or hugs.
struct Leg {
  bool horizontal;
  std::int32_t line;
  std::int32_t lo;
  std::int32_t hi;
};

std::optional<Leg> leg_of(router::Point a, router::Point b) {
  const std::int32_t xa = a.x.value, ya = a.y.value, xb = b.x.value, yb = b.y.value;
  const bool horizontal = ya == yb && xa != xb;
  const bool vertical = xa == xb && ya != yb;
  if (!horizontal && !vertical) return std::nullopt;
  if (horizontal) return Leg{true, ya, std::min(xa, xb), std::max(xa, xb)};
  return Leg{false, xa, std::min(ya, yb), std::max(ya, yb)};
}

// Whether the rectangle's inside overlaps the leg's stretch, across the
// leg's axis (its line is asked apart).
bool across(const Leg& leg, const router::Block& r) {
  return leg.horizontal ? leg.lo < r.x1 && r.x0 < leg.hi : leg.lo < r.y1 && r.y0 < leg.hi;
}

// Whether the rectangle lies on the leg's line and across its stretch.
bool blocks_leg(const Leg& leg, const router::Block& r) {
  return (leg.horizontal ? holds(r.y0, r.y1, leg.line) : holds(r.x0, r.x1, leg.line)) && across(leg, r);
}

// Whether the rectangle has an edge within one cell of the leg and hugs it.
bool hugs_leg(const Leg& leg, const router::Block& r, router::Point a, router::Point b) {
  return (leg.horizontal ? holds_near(r.y0, r.y1, leg.line) : holds_near(r.x0, r.x1, leg.line)) &&
         r.hugs_wire(a.x.value, a.y.value, b.x.value, b.y.value, 1);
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

Obstacles::Obstacles(std::shared_ptr<const Obstacles> base, std::vector<std::pair<std::uint32_t, router::Block>> moved)
    : rects_(base->rects()), base_(std::move(base)), moved_(std::move(moved)) {
  std::sort(moved_.begin(), moved_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [k, r] : moved_) rects_[k] = r;
}

bool Obstacles::moved_away(std::uint32_t k) const {
  const auto at = std::lower_bound(moved_.begin(), moved_.end(), k, [](const auto& m, std::uint32_t v) { return m.first < v; });
  return at != moved_.end() && at->first == k;
}

template <class Holds>
std::vector<std::uint32_t> Obstacles::with_moved(std::vector<std::uint32_t> in, Holds&& holds) const {
  std::erase_if(in, [&](std::uint32_t k) { return moved_away(k); });
  bool added = false;
  for (const auto& [k, r] : moved_) {
    if (!holds(r)) continue;
    in.push_back(k);
    added = true;
  }
  if (added) std::sort(in.begin(), in.end());
  return in;
}

const RectTiles* Obstacles::tiles() const {
  if (!tiles_tried_) {
    // Questions worth a pass over the rectangles before the tiles pay.
    constexpr std::size_t ASKED_BEFORE = 64;
    constexpr std::size_t RECTS_PER_QUESTION = 8;
    if (++asked_ < std::max(ASKED_BEFORE, rects_.size() / RECTS_PER_QUESTION)) return nullptr;
    tiles_tried_ = true;
    tiles_ = RectTiles::of(rects_);
  }
  return tiles_ ? &*tiles_ : nullptr;
}

std::vector<std::uint32_t> Obstacles::in_row(std::int32_t y) const {
  if (!base_) return rows_.containing(y);
  return with_moved(base_->in_row(y), [&](const router::Block& r) { return holds(r.y0, r.y1, y); });
}

std::vector<std::uint32_t> Obstacles::in_col(std::int32_t x) const {
  if (!base_) return cols_.containing(x);
  return with_moved(base_->in_col(x), [&](const router::Block& r) { return holds(r.x0, r.x1, x); });
}

template <class Skip>
bool Obstacles::covers_but(router::Point p, Skip&& skip) const {
  const std::int32_t x = p.x.value;
  const std::int32_t y = p.y.value;
  const auto answer = ask_tiles(tiles(), p, p, [&](std::uint32_t k) { return !skip(k) && holds_point(rects_[k], x, y); });
  if (answer) return *answer;
  return any_under(rows_, y, [&](std::uint32_t k) { return !skip(k) && rects_[k].x0 <= x && x <= rects_[k].x1; });
}

template <class Skip>
bool Obstacles::blocks_but(router::Point a, router::Point b, Skip&& skip) const {
  const std::optional<Leg> leg = leg_of(a, b);
  if (!leg) return false;
  const auto answer =
      ask_tiles(tiles(), a, b, [&](std::uint32_t k) { return !skip(k) && blocks_leg(*leg, rects_[k]); });
  if (answer) return *answer;
  // A rectangle filed under the line holds it.
  return any_under(leg->horizontal ? rows_ : cols_, leg->line,
                   [&](std::uint32_t k) { return !skip(k) && across(*leg, rects_[k]); });
}

template <class Skip>
bool Obstacles::hugs_but(router::Point a, router::Point b, Skip&& skip) const {
  const std::optional<Leg> leg = leg_of(a, b);
  if (!leg) return false;
  const auto answer =
      ask_tiles(tiles(), a, b, [&](std::uint32_t k) { return !skip(k) && hugs_leg(*leg, rects_[k], a, b); });
  if (answer) return *answer;
  const auto hug = [&](std::uint32_t k) {
    return !skip(k) && rects_[k].hugs_wire(a.x.value, a.y.value, b.x.value, b.y.value, 1);
  };
  const router::IntervalIndex& index = leg->horizontal ? rows_ : cols_;
  const std::int64_t line = leg->line;
  // Every rectangle with an edge line within one cell of the leg is filed
  // under one of these three lines.
  return any_under(index, line - 1, hug) || any_under(index, line, hug) || any_under(index, line + 1, hug);
}

namespace {
constexpr auto NONE_SKIPPED = [](std::uint32_t) { return false; };
}  // namespace

// Over a base, each test asks the base with the moved rectangles left out,
// then the moved ones where they stand now (each filtered as the base's
// indexes filter it: a rectangle not filed under the line is not asked).
bool Obstacles::covers(router::Point p) const {
  if (!base_) return covers_but(p, NONE_SKIPPED);
  const std::int32_t x = p.x.value;
  const std::int32_t y = p.y.value;
  return base_->covers_but(p, [&](std::uint32_t k) { return moved_away(k); }) ||
         std::any_of(moved_.begin(), moved_.end(), [&](const auto& m) { return holds_point(m.second, x, y); });
}

bool Obstacles::blocks(router::Point a, router::Point b) const {
  if (!base_) return blocks_but(a, b, NONE_SKIPPED);
  if (base_->blocks_but(a, b, [&](std::uint32_t k) { return moved_away(k); })) return true;
  const std::optional<Leg> leg = leg_of(a, b);
  return leg && std::any_of(moved_.begin(), moved_.end(), [&](const auto& m) { return blocks_leg(*leg, m.second); });
}

bool Obstacles::hugs(router::Point a, router::Point b) const {
  if (!base_) return hugs_but(a, b, NONE_SKIPPED);
  if (base_->hugs_but(a, b, [&](std::uint32_t k) { return moved_away(k); })) return true;
  const std::optional<Leg> leg = leg_of(a, b);
  return leg && std::any_of(moved_.begin(), moved_.end(), [&](const auto& m) { return hugs_leg(*leg, m.second, a, b); });
}

bool Obstacles::clear_of(router::Point a, router::Point b) const {
  const std::optional<Leg> leg = leg_of(a, b);
  if (!leg) return true;
  if (!base_) {
    const auto answer = ask_tiles(tiles(), a, b, [&](std::uint32_t k) {
      return blocks_leg(*leg, rects_[k]) || hugs_leg(*leg, rects_[k], a, b);
    });
    if (answer) return !*answer;
  }
  return !blocks(a, b) && !hugs(a, b);
}

}  // namespace quernel::editor::widget
