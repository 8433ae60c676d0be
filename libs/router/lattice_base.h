#pragma once
// The inputs of a scope's lattice that several solves share (the frames of
// one drag, say): its blocks, seeds and points filed by line, the pieces
// each line grows into (grown once, when first asked), and the costs of
// the wires drawn on it, filed by line and by stretch along the line, each
// marked with the wire it comes from. A window router reads it beside the
// few blocks, seeds, points and wire costs a solve adds of its own, and
// answers as the whole lattice of both together would.
//
// The seeds and points are filed by line, and the wire costs by line and
// stretch, when a router first reads them: a solve that builds no router
// (a frame that lays no wire again) reads only the blocks.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "router/axis_index.h"
#include "router/batch_seeding.h"
#include "router/block.h"
#include "router/builder.h"
#include "router/channel.h"
#include "router/channel_lines.h"
#include "router/cost.h"
#include "router/line_seeds.h"
#include "router/point.h"

namespace quernel::router {

class LatticeBase {
 public:
  static constexpr std::size_t ROWS = 0;
  static constexpr std::size_t COLS = 1;
  using Pieces = std::vector<ChannelSpan>;

  // Takes the builder's lists, leaving it empty lists. The first `moated`
  // of its blocks seed their moat rings (`moat_seeds`) as well, which the
  // base seeds line by line as they are asked rather than holding them:
  // the builder's seeds hold none of theirs (`add_bare_block`).
  explicit LatticeBase(RouterNGBuilder&& inputs, std::size_t moated = 0);
  // The filed seeds' memory is kept for the next lattice on the thread.
  ~LatticeBase();
  LatticeBase(const LatticeBase&) = delete;
  LatticeBase& operator=(const LatticeBase&) = delete;

  // Puts these points in place of the base's, keeping its blocks, seeds
  // and wire costs (filed by coordinates, not by its lines): it answers as
  // a base built over them would, with the same weights added and filed.
  void move_points(std::vector<Point> points);

  // Hands the lists taken on to a builder, in place of its own, the moated
  // blocks' moat seeds with them; the base is done with.
  void hand_on(RouterNGBuilder& to) &&;

  const std::vector<Block>& blocks() const { return blocks_; }
  const BlockAxisIndex& index() const { return index_; }
  // The seeds given, without the moated blocks' rings (`moat_seeds_into`).
  const std::vector<ChannelSeed>& seeds() const { return seeds_; }
  const std::vector<Point>& points() const { return points_; }
  std::size_t node_budget() const { return node_budget_; }
  // How many of the blocks, the first, are moated.
  std::size_t moated() const { return moated_; }
  // The lines of an axis holding a seed (a moat seed among them), ascending.
  const std::vector<std::int32_t>& lines(std::size_t ax) {
    file_lines();
    return coords_[ax];
  }
  // The seeds given on the axis's line of that index (the points'
  // zero-cost seeds among them), but the moated blocks' rings.
  std::span<const LineSeeds::Seed> given_on(std::size_t ax, std::size_t line) {
    file_lines();
    const std::uint32_t at = given_line_[ax][line];
    return at == NO_LINE ? std::span<const LineSeeds::Seed>{} : line_seeds_[ax].on(at);
  }
  // Calls f(seed) for every moat seed of a moated block on the axis's
  // line at `coord`, but those of the blocks `gone` marks (by place; an
  // empty list marks none).
  template <class F>
  void each_moat_seed_on(std::size_t ax, std::int32_t coord, std::span<const std::uint8_t> gone, F&& f);
  // The moat seeds of every moated block `gone` does not mark, appended.
  void moat_seeds_into(std::vector<ChannelSeed>& out, std::span<const std::uint8_t> gone = {}) const;
  // The seeds filed on both axes, a point's two counted, the moated
  // blocks' rings among them.
  std::uint64_t seed_count();
  // The merged pieces of the axis's line of that index, grown from its
  // seeds and the blocks the first time they are asked for.
  const Pieces& pieces(std::size_t ax, std::size_t line);
  // The sum of the seeds' costs, and whether none is negative and the sum
  // stays within 64 bits.
  std::int64_t cost_total() const { return cost_total_; }
  bool costs_whole() const { return costs_whole_; }

  // A wire cost on the base: `cost` (positive) along the axis-parallel
  // segment from `a` towards `b`, which has some length, marked with the
  // tag of its wire. All are added before `file_weights`.
  struct Weight {
    Point a;
    Point b;
    Cost cost;
    std::uint32_t tag;
  };
  void add_weight(Point a, Point b, Cost cost, std::uint32_t tag);
  // Room for this many weights, asked before they are added.
  void reserve_weights(std::size_t count);
  // Closes the weights: they are filed by line and by stretches of cells
  // along it when first asked near a window.
  void file_weights() { weights_closed_ = true; }
  const std::vector<Weight>& weights() const { return weights_; }
  // One past the highest tag added.
  std::uint32_t tag_count() const { return tag_count_; }

  // The weights of a tag laid anew, once filed (its wire drawn differently
  // since): those filed under it no longer weigh, these do in their place.
  void replace_weights(std::uint32_t tag, std::span<const Weight> weights);
  bool retired(std::uint32_t tag) const { return tag < retired_.size() && retired_[tag]; }
  // Every weight laid anew, and how many.
  const std::vector<Weight>& replacements() const { return replacements_; }

  // Calls f(weight) once for every weight filed on a line of the axis
  // from `lo` to `hi` that meets the stretch [along_lo, along_hi] along it
  // (or may: each is called once whatever the stretches it spans).
  template <class F>
  void each_weight_near(std::size_t ax, std::int64_t lo, std::int64_t hi, std::int64_t along_lo, std::int64_t along_hi,
                        F&& f) {
    if (weights_closed_ && !weights_filed_) file_weights_now();
    // Weights laid anew, then long weights, filed by line alone.
    for (const Weight& w : replacements_) {
      const bool horizontal = w.a.y == w.b.y;
      if ((ax == ROWS) != horizontal) continue;
      const std::int64_t line = horizontal ? w.a.y.value : w.a.x.value;
      const std::int64_t from = horizontal ? w.a.x.value : w.a.y.value;
      const std::int64_t to = horizontal ? w.b.x.value : w.b.y.value;
      if (lo <= line && line <= hi && std::min(from, to) <= along_hi && along_lo <= std::max(from, to)) f(w);
    }
    const std::vector<Filed>& long_ones = long_[ax];
    for (auto at = std::lower_bound(long_ones.begin(), long_ones.end(), key_of(lo, 0),
                                    [](const Filed& e, std::uint64_t k) { return e.key < k; });
         at != long_ones.end() && line_of_key(at->key) <= hi; ++at)
      if (!retired(weights_[at->weight].tag)) f(weights_[at->weight]);
    const std::vector<Filed>& filed = filed_[ax];
    const std::int64_t first = stretch_of(along_lo);
    const std::int64_t last = stretch_of(along_hi);
    auto at = std::lower_bound(filed.begin(), filed.end(), key_of(lo, first), [](const Filed& e, std::uint64_t k) { return e.key < k; });
    while (at != filed.end() && line_of_key(at->key) <= hi) {
      const std::int64_t line = line_of_key(at->key);
      const std::int64_t stretch = stretch_of_key(at->key);
      if (stretch < first) {
        at = std::lower_bound(at, filed.end(), key_of(line, first), [](const Filed& e, std::uint64_t k) { return e.key < k; });
        continue;
      }
      if (stretch > last) {
        // On to the next line (none beyond the last 32-bit one).
        if (line >= INT32_MAX) break;
        at = std::lower_bound(at, filed.end(), key_of(line + 1, first), [](const Filed& e, std::uint64_t k) { return e.key < k; });
        continue;
      }
      // A weight over several stretches is called at the first of them
      // that the asked stretch meets.
      if (stretch == std::max<std::int64_t>(at->first_stretch, first) && !retired(weights_[at->weight].tag))
        f(weights_[at->weight]);
      ++at;
    }
  }

  // Legs that no window served on a router over this base: the routers
  // after it take them to the whole lattice at once, as a drag's next frame
  // asks the same long leg again.
  bool needs_whole(Point a, Point b) const {
    return std::find(needs_whole_.begin(), needs_whole_.end(), std::pair(a, b)) != needs_whole_.end();
  }
  void note_needs_whole(Point a, Point b) {
    if (!needs_whole(a, b)) needs_whole_.emplace_back(a, b);
  }

  static constexpr std::uint32_t NO_LINE = UINT32_MAX;
  static constexpr int STRETCH_SHIFT = 6;  // stretches of 64 cells
  // A weight over more stretches is filed by its line alone.
  static constexpr std::int64_t MOST_STRETCHES = 16;

 private:
  struct Filed {
    std::uint64_t key;  // the line, then the stretch, each biased to sort as unsigned
    std::uint32_t weight;
    std::int32_t first_stretch;  // the weight's first stretch along its line
  };
  static std::int64_t stretch_of(std::int64_t along) {
    // Coordinates beyond 32 bits (a window reaching past the rim) clamp.
    return std::clamp<std::int64_t>(along, INT32_MIN, INT32_MAX) >> STRETCH_SHIFT;
  }
  static std::uint64_t key_of(std::int64_t line, std::int64_t stretch) {
    const auto l = static_cast<std::uint64_t>(std::clamp<std::int64_t>(line, INT32_MIN, INT32_MAX) + (std::int64_t{1} << 31));
    const auto s = static_cast<std::uint64_t>(stretch + (std::int64_t{1} << 31));
    return (l << 32) | s;
  }
  static std::int64_t line_of_key(std::uint64_t key) { return static_cast<std::int64_t>(key >> 32) - (std::int64_t{1} << 31); }
  static std::int64_t stretch_of_key(std::uint64_t key) {
    return static_cast<std::int64_t>(key & 0xFFFFFFFFu) - (std::int64_t{1} << 31);
  }

  // A moated block's edge across an axis (a row's are its top and bottom,
  // a column's its left and right), by the edge's coordinate.
  struct Edge {
    std::int32_t coord;
    std::uint32_t block;
  };
  // Files the seeds and points by line, once.
  void file_lines() {
    if (!lines_filed_) file_lines_now();
  }
  void file_lines_now();
  void file_weights_now();
  void file_moats();
  // Each axis's lines: those of the seeds given merged with the rings'.
  void merge_lines();
  void reset_pieces();

  std::vector<Block> blocks_;
  std::vector<ChannelSeed> seeds_;
  std::vector<Point> points_;
  std::size_t node_budget_ = LATTICE_NODE_BUDGET;
  std::size_t moated_ = 0;
  BlockAxisIndex index_;
  std::array<LineSeeds, 2> line_seeds_;
  // Per axis, the moated blocks by their edge before the lines of their
  // near rings (top, left) and after those of their far ones, ascending.
  std::array<std::vector<Edge>, 2> near_edges_;
  std::array<std::vector<Edge>, 2> far_edges_;
  std::array<std::vector<std::int32_t>, 2> ring_lines_;  // per axis, ascending, each once
  // Per axis, every line holding a seed, and each one's line among those
  // of the seeds given (NO_LINE where it holds moat seeds only).
  std::array<std::vector<std::int32_t>, 2> coords_;
  std::array<std::vector<std::uint32_t>, 2> given_line_;
  std::array<std::vector<Pieces>, 2> pieces_;
  std::array<std::vector<bool>, 2> grown_;
  LineGaps gaps_;
  ChannelLines grown_line_;
  std::int64_t cost_total_ = 0;
  bool costs_whole_ = true;
  bool lines_filed_ = false;
  bool weights_closed_ = false;
  bool weights_filed_ = false;
  std::vector<Weight> weights_;
  std::array<std::vector<Filed>, 2> filed_;
  std::array<std::vector<Filed>, 2> long_;  // keyed by line and stretch 0
  std::uint32_t tag_count_ = 0;
  std::vector<std::pair<Point, Point>> needs_whole_;
  std::vector<bool> retired_;  // per tag
  std::vector<Weight> replacements_;
};

template <class F>
void LatticeBase::each_moat_seed_on(std::size_t ax, std::int32_t coord, std::span<const std::uint8_t> gone, F&& f) {
  if (moated_ == 0) return;
  file_lines();
  // A ring lies within MOAT_REACH cells of its edge; at a 32-bit limit the
  // rings beyond it stop on it.
  const auto visit = [&](const std::vector<Edge>& edges, bool before, std::int64_t lo, std::int64_t hi) {
    auto at = std::lower_bound(edges.begin(), edges.end(), lo, [](const Edge& e, std::int64_t v) { return e.coord < v; });
    for (; at != edges.end() && at->coord <= hi; ++at) {
      if (!gone.empty() && gone[at->block] != 0) continue;
      const Block& b = blocks_[at->block];
      for (std::int32_t margin = 0; margin < MOAT_RINGS; ++margin) {
        if (moat_line(at->coord, margin, before) != coord) continue;
        const Cost cost = moat_cost(margin);
        f(LineSeeds::Seed{ax == ROWS ? b.x0 : b.y0, cost});
        f(LineSeeds::Seed{ax == ROWS ? b.x1 : b.y1, cost});
      }
    }
  };
  const std::int64_t c = coord;
  visit(near_edges_[ax], true, c == INT32_MIN ? c : c + 1, c + MOAT_REACH);
  visit(far_edges_[ax], false, c - MOAT_REACH, c == INT32_MAX ? c : c - 1);
}

}  // namespace quernel::router
