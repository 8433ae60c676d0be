/*
 * Builds channel lines for one axis from many seeds: `seed` finds a line's record through an
 * open-addressing table on its coordinate, and builds the record on first use from the blocks
 * filed under that coordinate. Building merges the blocks' stretches into sorted, disjoint stops
 * and reserves a gap slot before, between and after them. Each later seed lands in one gap, adding
 * its cost and marking it used. `collect` then writes the used gaps line by line in coordinate
 * order. `reset` must run before any seed, since it sizes the table.
 */
#include "router/batch_seeding.h"

#include <algorithm>

#include "router/line_stops.h"

namespace quernel::router {

namespace {

// Marks an empty slot in slots_.
constexpr std::uint32_t FREE = UINT32_MAX;

std::size_t hash_slot(std::int32_t coord, std::size_t mask) {
  // Multiplies by the 64-bit golden-ratio constant and keeps bits 32 to 63 of the product, then
  // masks to the table size.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(coord)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

void LineGaps::reset(bool horizontal) {
  horizontal_ = horizontal;
  lines_.clear();
  stops_.clear();
  gaps_.clear();
  // A power of two, so size - 1 works as a mask; growth doubles it, keeping that true.
  slots_.assign(64, Slot{0, FREE});
  // Cleared with lines_, so the fast path below never returns an index into the old lines.
  last_ = UINT32_MAX;
}

std::uint32_t LineGaps::line_of(std::span<const Block> blocks, const IntervalIndex& index, std::int32_t coord,
                                const Besides* besides) {
  if (last_ != UINT32_MAX && lines_[last_].coord == coord) return last_;
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = hash_slot(coord, mask);
  // Linear probing always reaches a free slot, because growth keeps the table at most half full.
  for (; slots_[s].line != FREE; s = (s + 1) & mask) {
    if (slots_[s].coord == coord) return last_ = slots_[s].line;
  }
  return added_line(blocks, index, coord, s, besides);
}

// Kept out of line: most seeds find their line made, and the lookup above
// stays small enough to sit in the seeding loop.
__attribute__((noinline)) std::uint32_t LineGaps::added_line(std::span<const Block> blocks, const IntervalIndex& index,
                                                             std::int32_t coord, std::size_t s,
                                                             const Besides* besides) {
  std::size_t mask = slots_.size() - 1;
  // A new line: the stretches its blocks stop it in.
  gathered_.clear();
  const auto gather = [&](const Block& b) {
    const LineStop stop = stopped_along(b, horizontal_);
    gathered_.push_back(Stretch{stop.lo, stop.hi});
  };
  const std::span<const std::uint8_t> gone = besides != nullptr ? besides->gone : std::span<const std::uint8_t>{};
  index.for_each_containing(coord, [&](std::uint32_t k) {
    // `gone` is indexed by a block's place in `blocks`, the same numbering the index reports.
    if (gone.empty() || gone[k] == 0) gather(blocks[k]);
  });
  if (besides != nullptr && besides->more_index != nullptr)
    besides->more_index->for_each_containing(coord, [&](std::uint32_t k) { gather(besides->more[k]); });
  // Sorting by start lets one pass merge overlaps into the line's stops.
  std::sort(gathered_.begin(), gathered_.end(), [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
  const auto first_stop = static_cast<std::uint32_t>(stops_.size());
  for (const Stretch& r : gathered_) {
    // Closed ranges that overlap or share an end cell merge: [2,5] then [5,8] becomes [2,8], while
    // [2,5] and [6,8] stay apart. The first_stop check keeps the previous line's last stretch from
    // being merged.
    if (stops_.size() > first_stop && r.lo <= stops_.back().hi) {
      stops_.back().hi = std::max(stops_.back().hi, r.hi);
    } else {
      stops_.push_back(r);
    }
  }
  const auto line = static_cast<std::uint32_t>(lines_.size());
  const auto stop_count = static_cast<std::uint32_t>(stops_.size() - first_stop);
  lines_.push_back(Line{coord, first_stop, stop_count, static_cast<std::uint32_t>(gaps_.size()), 0});
  // One gap before the first stretch, one between each pair and one after the last.
  gaps_.resize(gaps_.size() + stop_count + 1);

  slots_[s] = Slot{coord, line};
  // Past half full, the table doubles. Each slot depends on the mask, so every line is placed
  // again.
  if (2 * lines_.size() > slots_.size()) {
    // Grow: re-enter every line.
    slots_.assign(slots_.size() * 2, Slot{0, FREE});
    mask = slots_.size() - 1;
    for (std::uint32_t i = 0; i < lines_.size(); ++i) {
      std::size_t t = hash_slot(lines_[i].coord, mask);
      while (slots_[t].line != FREE) t = (t + 1) & mask;
      slots_[t] = Slot{lines_[i].coord, i};
    }
  }
  return last_ = line;
}

void LineGaps::prefetch(std::int32_t line) const {
  // Only the home slot is fetched; a probe may still move past it.
  __builtin_prefetch(slots_.data() + hash_slot(line, slots_.size() - 1));
}

void LineGaps::seed(std::span<const Block> blocks, const IntervalIndex& index, std::int32_t line, std::int32_t along,
                    Cost cost, const Besides* besides) {
  Line& l = lines_[line_of(blocks, index, line, besides)];
  const Stretch* stops = stops_.data() + l.first_stop;
  // The first stretch that begins beyond the seed: seeds come block by
  // block, so a line's next seed mostly lies in its last one's gap or the
  // next, which are tried before a search.
  const auto holds = [&](std::size_t k) {
    // Gap k is the one where exactly k stretches begin at or before `along`.
    return (k == 0 || stops[k - 1].lo <= along) && (k == l.stop_count || along < stops[k].lo);
  };
  std::size_t k = l.last_gap;
  if (!holds(k)) {
    if (k < l.stop_count && holds(k + 1)) {
      ++k;
    } else {
      k = static_cast<std::size_t>(
          std::upper_bound(stops, stops + l.stop_count, along, [](std::int64_t v, const Stretch& r) { return v < r.lo; }) -
          stops);
    }
  }
  l.last_gap = static_cast<std::uint32_t>(k);
  // A seed with stretch k-1's lo <= along <= hi is refused. With a stretch [3,7] and along 5, k is
  // 1 and 7 >= 5.
  if (k > 0 && stops[k - 1].hi >= along) return;  // a block stands on the seed's cell
  const std::int64_t lo = k > 0 ? stops[k - 1].hi : CHANNEL_LOW;
  const std::int64_t hi = k < l.stop_count ? stops[k].lo : CHANNEL_HIGH;
  // No cells lie strictly between lo and hi, so the seed adds nothing.
  if (lo >= hi) return;
  Gap& gap = gaps_[l.first_gap + k];
  gap.cost = wrapping_add(gap.cost, cost);
  gap.used = true;
}

void LineGaps::collect(ChannelLines& out) {
  out.clear();
  order_.resize(lines_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  const auto by_coord = [&](std::uint32_t a, std::uint32_t b) { return lines_[a].coord < lines_[b].coord; };
  // Lines met in order (the corners of a long wire going one way) need no sort.
  if (!std::is_sorted(order_.begin(), order_.end(), by_coord)) std::sort(order_.begin(), order_.end(), by_coord);
  for (const std::uint32_t i : order_) {
    const Line& l = lines_[i];
    bool opened = false;
    // Walks every gap of the line, stop_count + 1 in all.
    for (std::uint32_t k = 0; k <= l.stop_count; ++k) {
      const Gap& gap = gaps_[l.first_gap + k];
      if (!gap.used) continue;
      if (!opened) {
        // A line is added only once it has a used gap, and before its pieces.
        out.add_line(l.coord);
        opened = true;
      }
      // A used gap held a seed strictly inside it: both ends fit 32 bits.
      const std::int64_t lo = k > 0 ? stops_[l.first_stop + k - 1].hi : CHANNEL_LOW;
      const std::int64_t hi = k < l.stop_count ? stops_[l.first_stop + k].lo : CHANNEL_HIGH;
      out.pieces.push_back({gap.cost, static_cast<std::int32_t>(lo), static_cast<std::int32_t>(hi)});
    }
  }
}

void seed_all(std::span<const Block> blocks, const BlockAxisIndex& index, std::span<const ChannelSeed> seeds,
              std::span<const Point> points, LineGaps& row_gaps, LineGaps& col_gaps, ChannelLines& rows,
              ChannelLines& cols) {
  row_gaps.reset(true);
  col_gaps.reset(false);
  for (const ChannelSeed& s : seeds) {
    // A vertical seed lies on column x at position y along it.
    if (s.vertical) {
      col_gaps.seed(blocks, index.cols, s.x, s.y, s.cost);
    } else {
      row_gaps.seed(blocks, index.rows, s.y, s.x, s.cost);
    }
  }
  // How many points ahead a line's slot is asked for.
  constexpr std::size_t AHEAD = 8;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Fetches the slots for the point AHEAD places later, so their loads overlap the seeds in
    // between.
    if (i + AHEAD < points.size()) {
      row_gaps.prefetch(points[i + AHEAD].y.value);
      col_gaps.prefetch(points[i + AHEAD].x.value);
    }
    const Point& p = points[i];
    // Zero-cost seeds mark a point's row and column gaps as used without adding cost.
    row_gaps.seed(blocks, index.rows, p.y.value, p.x.value, Cost{0});
    col_gaps.seed(blocks, index.cols, p.x.value, p.y.value, Cost{0});
  }
  row_gaps.collect(rows);
  col_gaps.collect(cols);
}

}  // namespace quernel::router
