// The overlaps that stand among a scope's rectangles, found by a sweep over
// their left edges instead of testing every pair: a scope of a thousand
// blocks is drawn every frame. Where many rectangles are open at once (a
// column of shapes side by side, a stack), a second sweep keeps them by
// their rows, so that one meets only those it overlaps and the column
// costs what its overlaps cost, not every pair.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "editor/edit/move_conflicts.h"

namespace quernel::editor::edit {
namespace {

// The open rectangles by their rows. One whose top lies strictly inside
// the asked rows is found by its top; one that starts at or above them is
// found as a span holding their first row, in a segment tree over every
// top and bottom, each span filed in the few nodes that cover it. Closed
// rectangles leave the tree lazily, when a search passes them.
class OpenRows {
 public:
  explicit OpenRows(std::span<const doc::GridRect> rects) : rects_(rects), open_(rects.size(), false) {
    for (const doc::GridRect& r : rects) {
      rows_.push_back(r.top_left.y);
      rows_.push_back(r.bottom());
    }
    std::sort(rows_.begin(), rows_.end());
    rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
    leaves_ = rows_.size() > 1 ? rows_.size() - 1 : 1;
    nodes_.resize(4 * leaves_);
  }

  void open(std::size_t i) {
    const doc::GridRect& r = rects_[i];
    open_[i] = true;
    tops_.emplace(r.top_left.y, i);
    if (r.bottom() > r.top_left.y) file(1, 0, leaves_, row(r.top_left.y), row(r.bottom()), i);
  }

  void close(std::size_t i) {
    open_[i] = false;
    tops_.erase({rects_[i].top_left.y, i});
  }

  // Calls `met(a)` once for every open rectangle a whose rows overlap
  // those of r (a.top < r.bottom and r.top < a.bottom), and for one that
  // starts on the top of an r without height; the caller tests each pair.
  template <class Met>
  void overlapping(const doc::GridRect& r, Met&& met) {
    const std::int64_t top = r.top_left.y;
    for (auto it = tops_.upper_bound({top, std::numeric_limits<std::size_t>::max()});
         it != tops_.end() && it->first < r.bottom(); ++it)
      met(it->second);
    // Those that start at or above r's top and still run past it.
    const std::size_t leaf = row(top);
    if (leaf >= leaves_) return;
    std::size_t node = 1;
    std::size_t lo = 0;
    std::size_t hi = leaves_;
    while (true) {
      std::vector<std::size_t>& held = nodes_[node];
      for (std::size_t k = 0; k < held.size();) {
        const std::size_t a = held[k];
        if (!open_[a]) {
          held[k] = held.back();
          held.pop_back();
          continue;
        }
        if (rects_[a].top_left.y <= top) met(a);
        ++k;
      }
      if (hi - lo == 1) return;
      const std::size_t mid = lo + (hi - lo) / 2;
      if (leaf < mid) {
        node = 2 * node;
        hi = mid;
      } else {
        node = 2 * node + 1;
        lo = mid;
      }
    }
  }

 private:
  std::size_t row(std::int64_t y) const {
    return static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), y) - rows_.begin());
  }

  // Files rectangle i in the nodes that cover leaves [from, to).
  void file(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from, std::size_t to, std::size_t i) {
    if (to <= lo || hi <= from) return;
    if (from <= lo && hi <= to) {
      nodes_[node].push_back(i);
      return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    file(2 * node, lo, mid, from, to, i);
    file(2 * node + 1, mid, hi, from, to, i);
  }

  std::span<const doc::GridRect> rects_;
  std::vector<bool> open_;
  std::vector<std::int64_t> rows_;
  std::size_t leaves_ = 1;
  std::vector<std::vector<std::size_t>> nodes_;
  std::set<std::pair<std::int64_t, std::size_t>> tops_;
};

using Pair = std::pair<std::size_t, std::size_t>;

// Overlapping pairs as (i, j), i < j, cut to the first `limit` in pair
// order whenever they hold more than twice as many.
class FirstPairs {
 public:
  explicit FirstPairs(std::size_t limit) : limit_(limit) {}

  void add(std::size_t a, std::size_t b) {
    pairs_.emplace_back(std::min(a, b), std::max(a, b));
    if (pairs_.size() > limit_ && pairs_.size() - limit_ > limit_) keep_first();
  }

  std::vector<Pair> take() && {
    keep_first();
    return std::move(pairs_);
  }

 private:
  void keep_first() {
    if (pairs_.size() <= limit_) return;
    std::nth_element(pairs_.begin(), pairs_.begin() + static_cast<std::ptrdiff_t>(limit_), pairs_.end());
    pairs_.resize(limit_);
  }

  std::size_t limit_;
  std::vector<Pair> pairs_;
};

// The first sweep: the open rectangles no taller than seven in eight of
// all are kept ordered by their tops, so that a rectangle halves its way to
// those whose tops lie within its rows or less than that height above them,
// and meets only these and the open tall ones. Fast while most rectangles
// are of about one height, however many stand side by side, as in a grid
// of blocks or a column of ports; none once its work (candidates tested,
// open ones moved, tall ones passed) exceeds `per_rect` a rectangle swept
// so far and a few thousand, as in a stack. Held at every step, so that a
// scope crowded from its first columns on hands over early.
std::optional<std::vector<Pair>> pairs_by_tops(std::span<const doc::GridRect> rects,
                                               std::span<const std::size_t> order, std::size_t limit,
                                               std::size_t per_rect) {
  if (rects.empty()) return std::vector<Pair>{};
  std::vector<std::uint32_t> heights;
  heights.reserve(rects.size());
  for (const doc::GridRect& r : rects) heights.push_back(r.size.h);
  const auto seventh = heights.begin() + static_cast<std::ptrdiff_t>((heights.size() - 1) * 7 / 8);
  std::nth_element(heights.begin(), seventh, heights.end());
  const std::int64_t short_height = *seventh;

  FirstPairs pairs(limit);
  using Top = std::pair<std::int64_t, std::size_t>;  // top, rectangle
  // The short ones by their tops; a closed one leaves when the closed
  // make up half of them, all together.
  std::vector<Top> shorts;
  std::vector<bool> closed(rects.size(), false);
  std::size_t closed_shorts = 0;
  std::vector<std::size_t> talls;
  using Ending = std::pair<std::int64_t, std::size_t>;  // right edge, rectangle
  std::priority_queue<Ending, std::vector<Ending>, std::greater<>> endings;
  std::size_t work = 0;
  std::size_t budget = 4096;
  for (const std::size_t i : order) {
    const doc::GridRect& r = rects[i];
    budget += per_rect;
    while (!endings.empty() && endings.top().first <= r.top_left.x) {
      closed[endings.top().second] = true;
      ++closed_shorts;
      endings.pop();
    }
    if (2 * closed_shorts > shorts.size()) {
      work += shorts.size();
      std::erase_if(shorts, [&](const Top& t) { return closed[t.second]; });
      closed_shorts = 0;
    }
    work += talls.size();
    std::erase_if(talls, [&](std::size_t a) { return rects[a].right() <= r.top_left.x; });
    // A short one meets r only when its top lies below r's bottom and
    // less than the short height above r's top.
    const auto from =
        std::lower_bound(shorts.begin(), shorts.end(), Top{std::int64_t{r.top_left.y} - short_height + 1, 0});
    const auto to = std::lower_bound(from, shorts.end(), Top{r.bottom(), 0});
    work += static_cast<std::size_t>(to - from);
    if (work > budget) return std::nullopt;
    for (auto it = from; it != to; ++it)
      if (!closed[it->second] && rects[it->second].intersects(r)) pairs.add(it->second, i);
    for (const std::size_t a : talls)
      if (rects[a].intersects(r)) pairs.add(a, i);
    if (r.size.h <= short_height) {
      const Top key{r.top_left.y, i};
      const auto at = std::lower_bound(shorts.begin(), shorts.end(), key);
      work += static_cast<std::size_t>(shorts.end() - at);
      shorts.insert(at, key);
      endings.emplace(r.right(), i);
    } else {
      talls.push_back(i);
    }
  }
  return std::move(pairs).take();
}

// The pairs whose first rectangle is below `bound`, cut to the first
// `limit` in pair order; `found` counts them all. None once more than
// `give_up` are found.
std::optional<std::vector<Pair>> pairs_below(std::span<const doc::GridRect> rects, std::span<const std::size_t> order,
                                             std::size_t bound, std::size_t limit, std::size_t give_up,
                                             std::size_t& found) {
  // A rectangle can meet only those begun before it (or at its left edge)
  // that still run past that edge and share its rows; the test itself is
  // the pair test. A rectangle at or past the bound asks only those below
  // it.
  FirstPairs pairs(limit);
  OpenRows below(rects);
  std::optional<OpenRows> above;
  if (bound < rects.size()) above.emplace(rects);
  using Ending = std::pair<std::int64_t, std::size_t>;  // right edge, rectangle
  std::priority_queue<Ending, std::vector<Ending>, std::greater<>> endings;
  found = 0;
  for (const std::size_t i : order) {
    const doc::GridRect& r = rects[i];
    while (!endings.empty() && endings.top().first <= r.top_left.x) {
      const std::size_t a = endings.top().second;
      (a < bound ? below : *above).close(a);
      endings.pop();
    }
    const auto meet = [&](std::size_t a) {
      if (!rects[a].intersects(r)) return;
      pairs.add(a, i);
      ++found;
    };
    below.overlapping(r, meet);
    if (i < bound && above) above->overlapping(r, meet);
    if (found > give_up) return std::nullopt;
    (i < bound ? below : *above).open(i);
    endings.emplace(r.right(), i);
  }
  return std::move(pairs).take();
}

// What each pair shares, in pair order.
std::vector<doc::GridRect> intersections(std::span<const doc::GridRect> rects, std::vector<Pair>& pairs) {
  std::sort(pairs.begin(), pairs.end());
  std::vector<doc::GridRect> out;
  out.reserve(pairs.size());
  for (const auto& [a, b] : pairs)
    if (const auto shared = rects[a].intersection(rects[b])) out.push_back(*shared);
  return out;
}

}  // namespace

std::vector<doc::GridRect> standing_conflicts(std::span<const doc::GridRect> rects) {
  return standing_conflicts(rects, std::numeric_limits<std::size_t>::max());
}

std::vector<doc::GridRect> standing_conflicts(std::span<const doc::GridRect> rects, std::size_t limit) {
  if (limit == 0) return {};
  std::vector<std::size_t> order(rects.size());
  for (std::size_t i = 0; i < rects.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rects[a].top_left.x < rects[b].top_left.x; });
  // The sweep by tops serves while a rectangle meets few candidates (a
  // test costs about a hundredth of what a rectangle costs the sweep by
  // rows); past about a hundred a rectangle, the sweep by rows takes over.
  if (auto scanned = pairs_by_tops(rects, order, limit, 128))
    return intersections(rects, *scanned);
  // One sweep finds every pair. When a limited ask meets many more pairs
  // than it keeps, it sweeps again for the pairs of the first rectangles
  // only, since the first pairs in pair order are theirs, taking more each
  // round until they hold enough: a stack of many equal blocks then costs
  // its first rows, not every pair.
  const std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  const std::size_t give_up = limit == unlimited || limit > unlimited / 4 ? unlimited : 4 * limit;
  std::size_t found = 0;
  if (auto all = pairs_below(rects, order, rects.size(), limit, give_up, found)) return intersections(rects, *all);
  std::size_t bound = std::min<std::size_t>(rects.size(), 64);
  std::vector<Pair> pairs;
  while (true) {
    pairs = *pairs_below(rects, order, bound, limit, unlimited, found);
    if (found >= limit || bound >= rects.size()) break;
    // As many more as the pairs found so far say are needed, twice over;
    // none found: all of them.
    const std::size_t n = rects.size();
    const std::size_t times = found == 0 ? n : std::max<std::size_t>(4, limit / found * 2);
    bound = n / times < bound ? n : bound * times;
  }
  return intersections(rects, pairs);
}

}  // namespace quernel::editor::edit
