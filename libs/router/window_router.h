#pragma once
// A router that answers each leg on a window of the lattice around it, for
// a scope of which one solve reads a few corners: the whole lattice is
// built only when some window will not do.
//
// A window's lattice is swept from the whole channels of every row and
// column that crosses its box, so its nodes inside the box, and the edges
// between them, are the whole lattice's, whatever the box. Wire costs are laid on those edges
// as the whole lattice would lay them: by the whole lattice's node set and
// lines, looked up on the lines a segment ends on. A node whose edges all
// stay inside is the same there as in the whole lattice; the search takes
// the same steps on both while it reaches no other node, which it is told
// of (and stops there). A search that reaches one is run again on a wider
// window, and after the widest (or one over half the lattice), on the
// whole lattice, laid with every cost so far, which is handed the costs to
// the leg's goal first; the legs after it try windows first all the same.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "router/axis_index.h"
#include "router/batch_seeding.h"
#include "router/block.h"
#include "router/builder.h"
#include "router/channel_lines.h"
#include "router/closed_router.h"
#include "router/cost.h"
#include "router/direction.h"
#include "router/lattice_base.h"
#include "router/lattice_graph.h"
#include "router/lattice_sweep.h"
#include "router/leg_path.h"
#include "router/line_seeds.h"
#include "router/node_lookup.h"
#include "router/point.h"
#include "router/search.h"
#include "router/travel_bound.h"

namespace quernel::router {

// Below this many blocks a scope's whole lattice costs less to build than
// windows around a handful of legs (measured: even at 25 x 25 blocks).
inline constexpr std::size_t WINDOWS_FROM_BLOCKS = 400;

// Whether window routers over a lattice this wide and high (in cells)
// seldom build the whole lattice: their widest window covers less than
// half of it, so only a leg that outgrows that window needs the whole.
bool whole_lattice_seldom(std::int64_t width, std::int64_t height);
// The same for the lattice these blocks span; false for none.
bool whole_lattice_seldom(std::span<const Block> blocks);

// Whether a whole lattice shares its search's scratch with the windows'
// searches on its thread: where windows often need it. Elsewhere it keeps
// its own, given up with it.
bool shares_search_scratch(const ClosedRouter& whole);
// Readies a whole lattice to be kept idle on its thread: one that shares
// its search's scratch leaves it to the windows' searches, and takes it
// back (or borrows theirs) when it searches again.
void keep_idle(ClosedRouter& whole);

class WindowRouter {
 public:
  // Takes the builder's lists: the router then answers as `build_closed`
  // of the same builder.
  explicit WindowRouter(RouterNGBuilder&& inputs);
  // What a solve takes out of a shared base: blocks by their place in it,
  // and seeds and points as the base lists them, each as often as it is
  // taken out.
  struct Removed {
    std::vector<std::uint32_t> blocks;
    std::vector<ChannelSeed> seeds;
    std::vector<Point> points;
  };
  // Over a base that other solves share, without what `removed` takes out
  // of it, with blocks, seeds and points of this solve's own (`extra`, whose
  // lists it takes), and without the base's wire costs of the tags `masked`
  // marks (an empty list masks none): it answers as `build_closed` of the
  // base's lists less those taken out, with this solve's, would, laid with
  // the base's costs not masked.
  WindowRouter(std::shared_ptr<LatticeBase> base, RouterNGBuilder&& extra, Removed removed = {},
               std::vector<bool> masked = {});
  // The whole lattice's memory, when one was built, is kept for the next
  // router on the thread.
  ~WindowRouter();
  WindowRouter(const WindowRouter&) = delete;
  WindowRouter& operator=(const WindowRouter&) = delete;

  // Hands the lists taken back to a builder, emptied, to fill again with
  // their memory; the router is done with. Once the whole lattice holds
  // them (windows past the node budget, or a fall in cost) the builder
  // keeps its own lists, emptied.
  void return_inputs(RouterNGBuilder& to) &&;

  // Frees the filed seeds and the whole lattice this thread keeps for the
  // routers to come.
  static void drop_kept();

  // Told of the corners a solve will lay a wire through, before it asks any
  // leg: where two of them lie as far apart as the widest window reaches,
  // the whole lattice will be built, and every leg that leaves its
  // narrowest window goes there at once.
  void foresee(std::span<const Point> corners);

  // As `ClosedRouter`'s, with the same answers.
  LegPath route_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir);
  void add_wire_cost(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Cost cost);
  void bump_leg(std::span<const Point> points, Cost cost);
  void defer_leg(std::span<const Point> points, Cost cost) { bump_leg(points, cost); }
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const;
  // Whether the point is a node of the whole lattice: none past its node
  // budget.
  bool is_node(Point p);
  // Whether the whole lattice is past its node budget, and every leg takes
  // the search's fallback: as `lattice().over_budget` of `ClosedRouter`.
  bool over_budget();

  // The lines of an axis (rows, or columns when `vertical`) whose pieces
  // this solve's own blocks, seeds and points change from the base's,
  // ascending: where a point's being a node may differ from the base's.
  std::vector<std::int32_t> changed_lines(bool vertical) const;

  // Legs answered on a window; whether the whole lattice had to be built.
  std::size_t window_legs() const { return window_legs_; }
  bool built_whole() const { return whole_.has_value(); }
  // The lattice of the last window built, and whether a point lies in its
  // box, where it equals the whole lattice: for tests.
  const LatticeGraph& window_lattice() const { return graph_; }
  bool in_window(Point p) const { return box_.holds(p); }
  // Per node of that lattice, whether a search may reach it without the
  // window being widened: for tests, which check that each such node has
  // every edge as the whole lattice has it. The search as it stands also
  // reaches the far end of every edge it reads, so no leg's answer shows
  // a node counted inner wrongly.
  std::span<const std::uint8_t> window_inner() const { return inner_; }
  // The whole lattice once built, for tests: whether swept from the lines'
  // pieces or seeded from the lists, its nodes and edges are those of a
  // router built from every list.
  const LatticeGraph* whole_graph() const { return whole_ ? &whole_->lattice().graph : nullptr; }

 private:
  // A closed box of cells, in 64 bits.
  struct Box {
    std::int64_t x0, y0, x1, y1;
    bool holds(Point p) const { return x0 <= p.x.value && p.x.value <= x1 && y0 <= p.y.value && p.y.value <= y1; }
    // Cells covered, and those shared with another box; 0 for an empty box.
    // Boxes stay within a few times the 32-bit range on each side.
    std::int64_t area() const { return x1 < x0 || y1 < y0 ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
    std::int64_t overlap(const Box& o) const {
      return Box{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}.area();
    }
  };
  struct Segment {
    Point a;
    Point b;
    Cost cost;
  };
  using Pieces = std::vector<ChannelSpan>;
  static constexpr std::uint32_t NO_LINE = UINT32_MAX;
  // The lines of one axis holding a seed of the base or of this solve,
  // ascending, each with its place among the base's lines, among this
  // solve's and among those it takes seeds out of (NO_LINE where it has
  // none), and whether this solve's seeds or blocks, or those it takes out,
  // change the pieces the base grows there.
  struct Lines {
    std::vector<std::int32_t> coords;
    std::vector<std::uint32_t> base;
    std::vector<std::uint32_t> own;
    std::vector<std::uint32_t> removed;
    std::vector<std::uint8_t> changed;
  };

  void set_up();
  // The merged pieces of line `line` of the axis.
  const Pieces& pieces(std::size_t ax, std::size_t line);
  // The same by coordinate; empty when no seed lies on the line.
  std::span<const ChannelSpan> pieces_at(bool vertical, std::int32_t coord);
  void build_window(Box box);
  void lay(const Segment& s);
  // Told of each node a window's search reaches.
  static void reached(void* router, std::uint32_t node);
  // The whole lattice, built and laid with every cost so far.
  ClosedRouter& whole();

  std::shared_ptr<LatticeBase> base_;
  bool own_base_ = false;  // made from the builder given, whose lists it hands back
  // This solve's own inputs, and what it takes out of the base.
  std::vector<Block> blocks_;
  std::vector<ChannelSeed> seeds_;
  std::vector<Point> points_;
  BlockAxisIndex index_;
  std::array<LineSeeds, 2> line_seeds_;  // rows, then columns
  Removed removed_;
  std::vector<std::uint8_t> gone_;         // per base block: taken out (empty when none is)
  std::array<LineSeeds, 2> removed_lines_;  // the seeds and points taken out, by line
  std::vector<bool> masked_;  // per base tag
  std::array<Lines, 2> lines_;
  std::array<std::vector<Pieces>, 2> pieces_;  // per line that this solve changes
  std::array<std::vector<bool>, 2> grown_;
  bool windows_serve_ = false;  // costs stay whole and the lattice within its budget
  // Beyond these the lattice holds no line across the axis and no block:
  // only the far ends of the lines along it. A box reaching past one
  // reaches to the limit, which takes in those ends at no cost.
  Box rim_{};
  std::vector<Segment> segments_;  // every wire cost, in order
  // The segments of each axis by line, as filed at the last count; those
  // added since are laid from `segments_`.
  struct Filed {
    std::int32_t line;
    std::uint32_t segment;
  };
  std::array<std::vector<Filed>, 2> filed_;
  std::size_t filed_count_ = 0;
  std::vector<std::uint32_t> bucket_starts_;
  void file_segments();

  // The present window.
  Box box_{};
  ChannelLines rows_;
  ChannelLines cols_;
  LatticeGraph graph_;
  NodeLookup lookup_;
  SweepScratch sweep_;
  LineGaps gaps_;
  ChannelLines grown_line_;
  std::vector<std::uint8_t> inner_;  // per node: it and its neighbours lie in the box
  std::array<std::vector<std::vector<std::uint32_t>>, 2> on_line_;  // per window row (column), its nodes in the box
  bool escaped_ = false;
  LegSearch search_;
  TravelBound bound_;
  std::size_t window_legs_ = 0;

  std::optional<ClosedRouter> whole_;
  bool whole_shares_ = false;  // it searches with `search_`'s scratch (`shares_search_scratch`)
  bool handed_on_ = false;  // the lists went to the whole lattice
  bool whole_foreseen_ = false;
};

}  // namespace quernel::router
