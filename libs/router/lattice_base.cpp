/*
 * Files the lattice inputs a scope's solves share, doing only what each read needs. The
 * constructor takes the builder's lists, indexes the blocks and totals the seed and moat costs.
 * The first read of lines files the seeds, points and moat rings by line, and pieces() then grows
 * one line at a time from them. Wire weights are filed by line and stretch on the first query
 * after file_weights closes them. The per-line seed buffers pass between successive lattices on
 * one thread through a thread-kept pair: swapped in when filing, swapped back out by the
 * destructor.
 */
#include "router/lattice_base.h"

#include <algorithm>
#include <utility>

#include "base/assert.h"
#include "base/huge_pages.h"
#include "base/map_now.h"
#include "base/thread_kept.h"
#include "router/bucket_order.h"

namespace quernel::router {

namespace {

// The filed seeds kept for the next lattice on this thread.
std::array<LineSeeds, 2>* kept_lines() { return base::thread_kept<std::array<LineSeeds, 2>>(); }

}  // namespace

LatticeBase::LatticeBase(RouterNGBuilder&& inputs, std::size_t moated)
    : blocks_(std::move(inputs.blocks)),
      seeds_(std::move(inputs.seeds)),
      points_(std::move(inputs.points)),
      node_budget_(inputs.node_budget),
      moated_(moated) {
  // A moved-from vector is valid but unspecified, so these clears make the builder's lists
  // certainly empty.
  inputs.blocks.clear();
  inputs.seeds.clear();
  inputs.points.clear();
  QUERNEL_ASSERT(moated_ <= blocks_.size(), "the moated blocks are among the blocks");
  index_ = BlockAxisIndex::build(blocks_);
  // A negative seed or a sum past 64 bits clears costs_whole_, yet the sum still accumulates, so
  // cost_total_ is only the true total while costs_whole_ holds.
  for (const ChannelSeed& s : seeds_)
    if (s.cost.raw < 0 || __builtin_add_overflow(cost_total_, s.cost.raw, &cost_total_)) costs_whole_ = false;
  // Each moated block's rings: four seeds a ring on each axis.
  std::int64_t ring_costs = 0;
  // Each ring margin has eight seeds of its cost per moated block, so this is one block's ring
  // total.
  for (std::int32_t margin = 0; margin < MOAT_RINGS; ++margin) ring_costs += 8 * moat_cost(margin).raw;
  std::int64_t moats = 0;
  // The per-block total times the moated count is added to the seed total, and an overflow in
  // either step clears costs_whole_.
  if (__builtin_mul_overflow(ring_costs, static_cast<std::int64_t>(moated_), &moats) ||
      __builtin_add_overflow(cost_total_, moats, &cost_total_))
    costs_whole_ = false;
}

void LatticeBase::file_lines_now() {
  // The order below matters: merge_lines needs both line_seeds_ from refill and the ring lines
  // from file_moats, and reset_pieces sizes its lists to the merged lines.
  lines_filed_ = true;
  // When the thread keeps a pair, swapping it in reuses its memory. When kept_lines gives null,
  // line_seeds_ keeps its own buffers.
  if (std::array<LineSeeds, 2>* kept = kept_lines()) line_seeds_.swap(*kept);
  LineSeeds::refill(seeds_, points_, line_seeds_[ROWS], line_seeds_[COLS]);
  file_moats();
  merge_lines();
  reset_pieces();
}

void LatticeBase::file_moats() {
  for (const std::size_t ax : {ROWS, COLS}) {
    std::vector<Edge>& near = near_edges_[ax];
    std::vector<Edge>& far = far_edges_[ax];
    near.clear();
    far.clear();
    near.reserve(moated_);
    far.reserve(moated_);
    for (std::uint32_t k = 0; k < moated_; ++k) {
      const Block& b = blocks_[k];
      // Rows take a block's top and bottom (y0, y1), columns its left and right (x0, x1). The
      // index k is the block's place, which `gone` lists address.
      near.push_back({ax == ROWS ? b.y0 : b.x0, k});
      far.push_back({ax == ROWS ? b.y1 : b.x1, k});
    }
    // Listed by block: a stable sort by coordinate puts the blocks of one
    // coordinate in order, counted into buckets where the coordinates span
    // few values (a sheet of blocks).
    const auto coord_of = [](const Edge& e) { return std::int64_t{e.coord}; };
    // each_moat_seed_on binary-searches these lists by coordinate, so they must stay sorted.
    stable_sort_by_key(near, coord_of);
    stable_sort_by_key(far, coord_of);
    // The lines of the rings, from each edge coordinate once.
    std::vector<std::int32_t>& ring_lines = ring_lines_[ax];
    ring_lines.clear();
    for (const bool before : {true, false}) {
      const std::vector<Edge>& edges = before ? near : far;
      for (std::size_t i = 0; i < edges.size(); ++i) {
        // Equal coordinates sit side by side after sorting and give the same ring lines, so only
        // the first of them is expanded.
        if (i > 0 && edges[i].coord == edges[i - 1].coord) continue;
        for (std::int32_t margin = 0; margin < MOAT_RINGS; ++margin)
          ring_lines.push_back(moat_line(edges[i].coord, margin, before));
      }
    }
    stable_sort_by_key(ring_lines, [](std::int32_t line) { return std::int64_t{line}; });
    // Near and far rings can land on the same line, so the merged ring list keeps each line once.
    ring_lines.erase(std::unique(ring_lines.begin(), ring_lines.end()), ring_lines.end());
  }
}

void LatticeBase::merge_lines() {
  for (const std::size_t ax : {ROWS, COLS}) {
    const std::vector<std::int32_t>& ring_lines = ring_lines_[ax];
    const std::vector<std::int32_t>& given = line_seeds_[ax].lines;
    std::vector<std::int32_t>& coords = coords_[ax];
    std::vector<std::uint32_t>& given_line = given_line_[ax];
    coords.clear();
    given_line.clear();
    coords.reserve(given.size() + ring_lines.size());
    given_line.reserve(given.size() + ring_lines.size());
    std::size_t i = 0;
    std::size_t j = 0;
    // This is a merge of two ascending lists. On a tie the given line is taken and j also
    // advances, so the coordinate appears once. For example, given {2, 5} and rings {5, 7} give
    // coords {2, 5, 7} and given_line {0, 1, NO_LINE}.
    while (i < given.size() || j < ring_lines.size()) {
      const bool take_given = j == ring_lines.size() || (i < given.size() && given[i] <= ring_lines[j]);
      const std::int32_t coord = take_given ? given[i] : ring_lines[j];
      coords.push_back(coord);
      given_line.push_back(take_given ? static_cast<std::uint32_t>(i++) : NO_LINE);
      if (j < ring_lines.size() && ring_lines[j] == coord) ++j;
    }
  }
}

void LatticeBase::reset_pieces() {
  for (const std::size_t ax : {ROWS, COLS}) {
    // Clearing before resizing empties every line's pieces, so each is grown again from the
    // current seeds. Any reference pieces() returned earlier becomes invalid.
    pieces_[ax].clear();
    pieces_[ax].resize(coords_[ax].size());
    grown_[ax].assign(coords_[ax].size(), false);
  }
}

void LatticeBase::move_points(std::vector<Point> points) {
  points_ = std::move(points);
  // The legs noted as needing the whole lattice are dropped along with the old points.
  needs_whole_.clear();
  // Lines not filed yet are filed over these when first read.
  if (!lines_filed_) return;
  // Ring lines depend on the blocks alone, so file_moats is not rerun; only the given lines are
  // refilled, merged and reset.
  LineSeeds::refill(seeds_, points_, line_seeds_[ROWS], line_seeds_[COLS]);
  merge_lines();
  reset_pieces();
}

void LatticeBase::moat_seeds_into(std::vector<ChannelSeed>& out, std::span<const std::uint8_t> gone) const {
  // The reserve counts every moated block's full ring set, the most that can be appended. An empty
  // `gone` skips none.
  out.reserve(out.size() + (8 * MOAT_RINGS) * moated_);
  for (std::size_t k = 0; k < moated_; ++k) {
    if (!gone.empty() && gone[k] != 0) continue;
    const std::array<ChannelSeed, 8 * MOAT_RINGS> moat = moat_seeds(blocks_[k]);
    out.insert(out.end(), moat.begin(), moat.end());
  }
}

std::uint64_t LatticeBase::seed_count() {
  file_lines();
  // The sum is in 64 bits: the filed row and column seeds plus 8 * MOAT_RINGS ring seeds for each
  // moated block, whether or not those rings have been asked for.
  return std::uint64_t{line_seeds_[ROWS].seeds.size()} + line_seeds_[COLS].seeds.size() +
         std::uint64_t{8 * MOAT_RINGS} * moated_;
}

LatticeBase::~LatticeBase() {
  // Only a base that filed its lines hands its seed buffers back to the thread's kept pair.
  if (!lines_filed_) return;
  if (std::array<LineSeeds, 2>* kept = kept_lines()) line_seeds_.swap(*kept);
}

void LatticeBase::hand_on(RouterNGBuilder& to) && {
  // The moat seeds are appended before moated_ is zeroed, because moat_seeds_into loops over
  // moated_. The builder receives them as ordinary seeds, and its previous lists pass into this
  // base.
  moat_seeds_into(seeds_);
  moated_ = 0;
  to.blocks.swap(blocks_);
  to.seeds.swap(seeds_);
  to.points.swap(points_);
}

const LatticeBase::Pieces& LatticeBase::pieces(std::size_t ax, std::size_t line) {
  file_lines();
  // Each line grows once. The first call feeds the gap finder the line's given seeds and every
  // moat seed on it (no block gone), collects into the shared grown_line_ scratch and copies the
  // pieces into the line's slot.
  if (!grown_[ax][line]) {
    grown_[ax][line] = true;
    const bool vertical = ax == COLS;
    const std::int32_t coord = coords_[ax][line];
    const IntervalIndex& stops = vertical ? index_.cols : index_.rows;
    gaps_.reset(!vertical);
    const auto seed = [&](const LineSeeds::Seed& s) { gaps_.seed(blocks_, stops, coord, s.along, s.cost); };
    for (const LineSeeds::Seed& s : given_on(ax, line)) seed(s);
    each_moat_seed_on(ax, coord, {}, seed);
    gaps_.collect(grown_line_);
    pieces_[ax][line] = grown_line_.pieces;
  }
  // The reference stays valid until move_points resets the pieces.
  return pieces_[ax][line];
}

void LatticeBase::reserve_weights(std::size_t count) {
  weights_.reserve(count);
  // The huge-page request spans the whole reserved capacity, in bytes, not just the count asked.
  base::ask_huge_pages(weights_.data(), weights_.capacity() * sizeof(Weight));
  base::map_now(weights_, count);
}

void LatticeBase::add_weight(Point a, Point b, Cost cost, std::uint32_t tag) {
  QUERNEL_ASSERT(!weights_closed_, "a base's weights are all added before they are filed");
  QUERNEL_DEBUG_ASSERT(cost.raw > 0 && a != b && (a.x == b.x || a.y == b.y), "a weight lies along a line");
  weights_.push_back({a, b, cost, tag});
  // tag_count_ keeps one past the highest tag seen, so tags 4 then 0 give 5.
  tag_count_ = std::max(tag_count_, tag + 1);
}

void LatticeBase::file_weights_now() {
  // Each weight is walked twice, first to count its entries and then to push them, so each list is
  // reserved exactly once.
  weights_filed_ = true;
  // Each weight's entries, handed to `file` (axis, long or not, key, first
  // stretch): counted first, so that each list is made once.
  const auto each_entry = [&](auto&& file) {
    for (std::uint32_t k = 0; k < weights_.size(); ++k) {
      const Weight& w = weights_[k];
      // A weight with equal ends in y is horizontal: its line is that y and it runs along x. A
      // vertical weight is the reverse.
      const bool horizontal = w.a.y == w.b.y;
      const std::int32_t line = horizontal ? w.a.y.value : w.a.x.value;
      const std::int32_t from = horizontal ? w.a.x.value : w.a.y.value;
      const std::int32_t to = horizontal ? w.b.x.value : w.b.y.value;
      const std::int64_t first = stretch_of(std::min(from, to));
      const std::int64_t last = stretch_of(std::max(from, to));
      const std::size_t ax = horizontal ? ROWS : COLS;
      // Stretches are 64 cells. A weight reaching 16 or more stretches past its first gets one
      // long entry at stretch 0. Any other weight gets one entry per stretch, each recording its
      // first stretch. For example, x from 10 to 200 covers stretches 0 to 3, four entries. From 0
      // to 1100 it reaches stretch 17 and is filed long.
      if (last - first >= MOST_STRETCHES) {
        file(ax, true, Filed{key_of(line, 0), k, 0});
        continue;
      }
      for (std::int64_t s = first; s <= last; ++s) file(ax, false, Filed{key_of(line, s), k, static_cast<std::int32_t>(first)});
    }
  };
  std::array<std::array<std::size_t, 2>, 2> counts{};
  each_entry([&](std::size_t ax, bool is_long, const Filed&) { ++counts[ax][is_long ? 1 : 0]; });
  for (const std::size_t ax : {ROWS, COLS}) {
    base::reserve_now(filed_[ax], counts[ax][0]);
    base::reserve_now(long_[ax], counts[ax][1]);
  }
  each_entry([&](std::size_t ax, bool is_long, const Filed& f) { (is_long ? long_ : filed_)[ax].push_back(f); });
  // By line and stretch, each key's in the order added: counted by
  // stretch and then, keeping that order, by line, where both span few
  // enough values; else compared.
  const auto by_key = [](const Filed& a, const Filed& b) { return a.key != b.key ? a.key < b.key : a.weight < b.weight; };
  std::vector<std::uint32_t> starts;
  std::vector<Filed> by_stretch;
  // Entries arrive in weight order, so the stable bucket passes (stretch, then line) leave them by
  // line, stretch and weight. This is the same order std::sort with by_key gives when a span needs
  // too many buckets. starts and by_stretch are scratch reused across the lists.
  const auto sort_filed = [&](std::vector<Filed>& filed) {
    if (filed.empty()) return;
    const auto span_of = [&](auto&& part) {
      std::pair<std::int64_t, std::int64_t> span{part(filed.front().key), part(filed.front().key)};
      for (const Filed& f : filed) span = {std::min(span.first, part(f.key)), std::max(span.second, part(f.key))};
      return span;
    };
    const auto [line_lo, line_hi] = span_of(line_of_key);
    const auto [stretch_lo, stretch_hi] = span_of(stretch_of_key);
    if (!few_enough_buckets(line_lo, line_hi, filed.size()) || !few_enough_buckets(stretch_lo, stretch_hi, filed.size())) {
      std::sort(filed.begin(), filed.end(), by_key);
      return;
    }
    order_by_bucket(std::span<const Filed>(filed), static_cast<std::size_t>(stretch_hi - stretch_lo + 1),
                    [&](const Filed& f) { return static_cast<std::size_t>(stretch_of_key(f.key) - stretch_lo); }, starts,
                    by_stretch);
    order_by_bucket(std::span<const Filed>(by_stretch), static_cast<std::size_t>(line_hi - line_lo + 1),
                    [&](const Filed& f) { return static_cast<std::size_t>(line_of_key(f.key) - line_lo); }, starts, filed);
  };
  for (std::vector<Filed>& filed : filed_) sort_filed(filed);
  // Long entries all carry stretch 0, so their stretch pass has a single bucket.
  for (std::vector<Filed>& filed : long_) sort_filed(filed);
}

void LatticeBase::replace_weights(std::uint32_t tag, std::span<const Weight> weights) {
  // Retiring the tag makes each_weight_near skip its filed weights. Earlier replacements under the
  // tag are erased, so a later call supersedes an earlier one. The new weights are stored under
  // this tag whatever tag they carried, and each query checks them one by one.
  if (retired_.size() <= tag) retired_.resize(std::size_t{tag} + 1, false);
  retired_[tag] = true;
  std::erase_if(replacements_, [&](const Weight& w) { return w.tag == tag; });
  for (const Weight& w : weights) replacements_.push_back({w.a, w.b, w.cost, tag});
}

}  // namespace quernel::router
