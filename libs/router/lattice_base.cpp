#include "router/lattice_base.h"

#include <utility>

#include "base/assert.h"
#include "base/thread_kept.h"

namespace quernel::router {

namespace {

// The filed seeds kept for the next lattice on this thread.
std::array<LineSeeds, 2>* kept_lines() { return base::thread_kept<std::array<LineSeeds, 2>>(); }

}  // namespace

LatticeBase::LatticeBase(RouterNGBuilder&& inputs)
    : blocks_(std::move(inputs.blocks)),
      seeds_(std::move(inputs.seeds)),
      points_(std::move(inputs.points)),
      node_budget_(inputs.node_budget) {
  inputs.blocks.clear();
  inputs.seeds.clear();
  inputs.points.clear();
  index_ = BlockAxisIndex::build(blocks_);
  if (std::array<LineSeeds, 2>* kept = kept_lines()) line_seeds_.swap(*kept);
  LineSeeds::refill(seeds_, points_, line_seeds_[ROWS], line_seeds_[COLS]);
  for (const std::size_t ax : {ROWS, COLS}) {
    pieces_[ax].resize(line_seeds_[ax].lines.size());
    grown_[ax].assign(line_seeds_[ax].lines.size(), false);
  }
  for (const ChannelSeed& s : seeds_)
    if (s.cost.raw < 0 || __builtin_add_overflow(cost_total_, s.cost.raw, &cost_total_)) costs_whole_ = false;
}

LatticeBase::~LatticeBase() {
  if (std::array<LineSeeds, 2>* kept = kept_lines()) line_seeds_.swap(*kept);
}

void LatticeBase::hand_on(RouterNGBuilder& to) && {
  to.blocks.swap(blocks_);
  to.seeds.swap(seeds_);
  to.points.swap(points_);
}

const LatticeBase::Pieces& LatticeBase::pieces(std::size_t ax, std::size_t line) {
  if (!grown_[ax][line]) {
    grown_[ax][line] = true;
    const bool vertical = ax == COLS;
    const std::int32_t coord = line_seeds_[ax].lines[line];
    const IntervalIndex& stops = vertical ? index_.cols : index_.rows;
    gaps_.reset(!vertical);
    for (const LineSeeds::Seed& s : line_seeds_[ax].on(line)) gaps_.seed(blocks_, stops, coord, s.along, s.cost);
    gaps_.collect(grown_line_);
    pieces_[ax][line] = grown_line_.pieces;
  }
  return pieces_[ax][line];
}

void LatticeBase::add_weight(Point a, Point b, Cost cost, std::uint32_t tag) {
  QUERNEL_ASSERT(filed_[ROWS].empty() && filed_[COLS].empty(), "a base's weights are all added before they are filed");
  QUERNEL_DEBUG_ASSERT(cost.raw > 0 && a != b && (a.x == b.x || a.y == b.y), "a weight lies along a line");
  weights_.push_back({a, b, cost, tag});
  tag_count_ = std::max(tag_count_, tag + 1);
}

void LatticeBase::file_weights() {
  for (std::uint32_t k = 0; k < weights_.size(); ++k) {
    const Weight& w = weights_[k];
    const bool horizontal = w.a.y == w.b.y;
    const std::int32_t line = horizontal ? w.a.y.value : w.a.x.value;
    const std::int32_t from = horizontal ? w.a.x.value : w.a.y.value;
    const std::int32_t to = horizontal ? w.b.x.value : w.b.y.value;
    const std::int64_t first = stretch_of(std::min(from, to));
    const std::int64_t last = stretch_of(std::max(from, to));
    const std::size_t ax = horizontal ? ROWS : COLS;
    if (last - first >= MOST_STRETCHES) {
      long_[ax].push_back({key_of(line, 0), k, 0});
      continue;
    }
    for (std::int64_t s = first; s <= last; ++s) filed_[ax].push_back({key_of(line, s), k, static_cast<std::int32_t>(first)});
  }
  const auto by_key = [](const Filed& a, const Filed& b) { return a.key < b.key; };
  for (std::vector<Filed>& filed : filed_) std::sort(filed.begin(), filed.end(), by_key);
  for (std::vector<Filed>& filed : long_) std::sort(filed.begin(), filed.end(), by_key);
}

void LatticeBase::replace_weights(std::uint32_t tag, std::span<const Weight> weights) {
  if (retired_.size() <= tag) retired_.resize(std::size_t{tag} + 1, false);
  retired_[tag] = true;
  std::erase_if(replacements_, [&](const Weight& w) { return w.tag == tag; });
  for (const Weight& w : weights) replacements_.push_back({w.a, w.b, w.cost, tag});
}

}  // namespace quernel::router
