#include "router/window_router.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/assert.h"
#include "base/thread_kept.h"
#include "router/blocks_on_lines.h"
#include "router/bucket_order.h"

namespace quernel::router {

namespace {

constexpr std::size_t ROWS = 0;
constexpr std::size_t COLS = 1;

// Cells a window reaches beyond the leg's box, tried in turn.
constexpr std::array<std::int64_t, 3> MARGINS{16, 64, 256};

// The filed seeds kept for the next lattice on this thread (the base's).
std::array<LineSeeds, 2>* kept_lines() { return base::thread_kept<std::array<LineSeeds, 2>>(); }

// The whole lattice kept for the next router on this thread that needs
// one, rebuilt in its memory: the one the thread's whole-scope solves keep
// too (a refresh's, say), taken out while in use.
std::optional<ClosedRouter>* kept_whole() { return base::thread_kept<std::optional<ClosedRouter>>(); }

}  // namespace

bool whole_lattice_seldom(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return false;
  // The widest window around a point, as far as the lattice reaches; in
  // doubles, where the lattice's area may pass 64 bits.
  const std::int64_t widest = 2 * MARGINS.back() + 1;
  const double covered = static_cast<double>(std::min(width, widest)) * static_cast<double>(std::min(height, widest));
  return 2.0 * covered < static_cast<double>(width) * static_cast<double>(height);
}

bool whole_lattice_seldom(std::span<const Block> blocks) {
  if (blocks.empty()) return false;
  Block extent = blocks.front();
  for (const Block& b : blocks)
    extent = {std::min(extent.x0, b.x0), std::min(extent.y0, b.y0), std::max(extent.x1, b.x1), std::max(extent.y1, b.y1)};
  return whole_lattice_seldom(std::int64_t{extent.x1} - extent.x0 + 1, std::int64_t{extent.y1} - extent.y0 + 1);
}

bool shares_search_scratch(const ClosedRouter& whole) { return !whole_lattice_seldom(whole.lattice().blocks); }

void keep_idle(ClosedRouter& whole) {
  if (shares_search_scratch(whole)) whole.leave_search_scratch();
}

void WindowRouter::drop_kept() {
  if (std::array<LineSeeds, 2>* kept = kept_lines()) *kept = {};
  if (std::optional<ClosedRouter>* kept = kept_whole()) kept->reset();
}

WindowRouter::~WindowRouter() {
  if (std::optional<ClosedRouter>* kept = kept_whole(); kept != nullptr && whole_) {
    keep_idle(*whole_);
    *kept = std::move(whole_);
  }
}

void WindowRouter::return_inputs(RouterNGBuilder& to) && {
  // The lists the builder gave: the base's when it was made from them,
  // else this solve's own.
  if (!handed_on_) {
    if (own_base_) {
      std::move(*base_).hand_on(to);
    } else {
      to.blocks.swap(blocks_);
      to.seeds.swap(seeds_);
      to.points.swap(points_);
    }
  }
  to.blocks.clear();
  to.seeds.clear();
  to.points.clear();
}

WindowRouter::WindowRouter(RouterNGBuilder&& inputs)
    : base_(std::make_shared<LatticeBase>(std::move(inputs))), own_base_(true) {
  set_up();
}

WindowRouter::WindowRouter(std::shared_ptr<LatticeBase> base, RouterNGBuilder&& extra, Removed removed,
                           std::vector<bool> masked)
    : base_(std::move(base)),
      blocks_(std::move(extra.blocks)),
      seeds_(std::move(extra.seeds)),
      points_(std::move(extra.points)),
      removed_(std::move(removed)),
      masked_(std::move(masked)) {
  extra.blocks.clear();
  extra.seeds.clear();
  extra.points.clear();
  set_up();
}

void WindowRouter::set_up() {
  index_ = BlockAxisIndex::build(blocks_);
  LineSeeds::refill(seeds_, points_, line_seeds_[ROWS], line_seeds_[COLS]);
  LineSeeds::refill(removed_.seeds, removed_.points, removed_lines_[ROWS], removed_lines_[COLS]);
  if (!removed_.blocks.empty()) {
    gone_.assign(base_->blocks().size(), 0);
    for (const std::uint32_t k : removed_.blocks) gone_[k] = 1;
  }
  // Each axis's lines: the base's and this solve's, merged (those it takes
  // seeds out of are the base's).
  for (const std::size_t ax : {ROWS, COLS}) {
    const std::vector<std::int32_t>& theirs = base_->lines(ax);
    const std::vector<std::int32_t>& ours = line_seeds_[ax].lines;
    const std::vector<std::int32_t>& out_of = removed_lines_[ax].lines;
    Lines& out = lines_[ax];
    out = {};
    out.coords.reserve(theirs.size() + ours.size());
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t r = 0;
    while (i < theirs.size() || j < ours.size()) {
      const bool take_theirs = j == ours.size() || (i < theirs.size() && theirs[i] <= ours[j]);
      const bool take_ours = i == theirs.size() || (j < ours.size() && ours[j] <= theirs[i]);
      const std::int32_t coord = take_theirs ? theirs[i] : ours[j];
      while (r < out_of.size() && out_of[r] < coord) ++r;
      const bool taken = r < out_of.size() && out_of[r] == coord;
      out.coords.push_back(coord);
      out.base.push_back(take_theirs ? static_cast<std::uint32_t>(i++) : NO_LINE);
      out.own.push_back(take_ours ? static_cast<std::uint32_t>(j++) : NO_LINE);
      out.removed.push_back(taken ? static_cast<std::uint32_t>(r) : NO_LINE);
      out.changed.push_back(take_ours || taken ? 1 : 0);
    }
    // A line this solve's blocks stand on (within the index's fringe), or
    // one the blocks it takes out stood on, grows other pieces than the
    // base's.
    const IntervalIndex& stops = ax == ROWS ? index_.rows : index_.cols;
    for (std::size_t k = 0; k < out.coords.size(); ++k)
      if (!out.changed[k]) stops.for_each_containing(out.coords[k], [&](std::uint32_t) { out.changed[k] = 1; });
    // A moated block takes its rings' seeds out with it.
    for (const std::uint32_t b : removed_.blocks) {
      const Block& gone = base_->blocks()[b];
      const std::int64_t reach = b < base_->moated() ? MOAT_REACH : 1;
      const std::int64_t lo = (ax == ROWS ? std::int64_t{gone.y0} : std::int64_t{gone.x0}) - reach;
      const std::int64_t hi = (ax == ROWS ? std::int64_t{gone.y1} : std::int64_t{gone.x1}) + reach;
      for (std::size_t k = first_line_from(out.coords, lo); k < out.coords.size() && out.coords[k] <= hi; ++k)
        out.changed[k] = 1;
    }
    pieces_[ax].assign(out.coords.size(), {});
    grown_[ax].assign(out.coords.size(), false);
  }
  // A lattice over its budget is left empty, which only a whole build
  // tells: windows serve only when it cannot be. Every node is a piece end
  // (at most one used gap per seed) or a crossing of two lines with seeds.
  std::uint64_t nodes = std::uint64_t{lines_[ROWS].coords.size()} * lines_[COLS].coords.size();
  const std::uint64_t ends =
      2 * (base_->seed_count() + line_seeds_[ROWS].seeds.size() + line_seeds_[COLS].seeds.size());
  const bool within_budget = !__builtin_add_overflow(nodes, ends, &nodes) && nodes <= base_->node_budget();
  std::int64_t total = base_->cost_total();
  bool whole_costs = base_->costs_whole();
  for (const ChannelSeed& c : seeds_)
    if (c.cost.raw < 0 || __builtin_add_overflow(total, c.cost.raw, &total)) whole_costs = false;
  windows_serve_ = within_budget && whole_costs;
  rim_ = Box{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
             std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()};
  const auto widen = [](std::int64_t& lo, std::int64_t& hi, std::int64_t a, std::int64_t b) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  };
  // Rows end one cell outside a block's columns.
  for (const std::vector<Block>* list : std::array<const std::vector<Block>*, 2>{&base_->blocks(), &blocks_}) {
    for (const Block& b : *list) {
      widen(rim_.x0, rim_.x1, std::int64_t{b.x0} - 1, std::int64_t{b.x1} + 1);
      widen(rim_.y0, rim_.y1, b.y0, b.y1);
    }
  }
  if (!lines_[COLS].coords.empty()) widen(rim_.x0, rim_.x1, lines_[COLS].coords.front(), lines_[COLS].coords.back());
  if (!lines_[ROWS].coords.empty()) widen(rim_.y0, rim_.y1, lines_[ROWS].coords.front(), lines_[ROWS].coords.back());
}

const WindowRouter::Pieces& WindowRouter::pieces(std::size_t ax, std::size_t line) {
  const Lines& lines = lines_[ax];
  if (!lines.changed[line]) return base_->pieces(ax, lines.base[line]);
  if (!grown_[ax][line]) {
    grown_[ax][line] = true;
    const bool vertical = ax == COLS;
    const std::int32_t coord = lines.coords[line];
    const IntervalIndex& stops = vertical ? base_->index().cols : base_->index().rows;
    const IntervalIndex& own_stops = vertical ? index_.cols : index_.rows;
    gaps_.reset(!vertical);
    // The seeds taken out of the line, each as often as taken.
    std::vector<LineSeeds::Seed> taken;
    if (lines.removed[line] != NO_LINE) {
      const std::span<const LineSeeds::Seed> out = removed_lines_[ax].on(lines.removed[line]);
      taken.assign(out.begin(), out.end());
    }
    const LineGaps::Besides besides{blocks_, &own_stops, gone_};
    const auto seed = [&](const LineSeeds::Seed& s) { gaps_.seed(base_->blocks(), stops, coord, s.along, s.cost, &besides); };
    if (lines.base[line] != NO_LINE) {
      for (const LineSeeds::Seed& s : base_->given_on(ax, lines.base[line])) {
        const auto match = std::find_if(taken.begin(), taken.end(), [&](const LineSeeds::Seed& t) {
          return t.along == s.along && t.cost == s.cost;
        });
        if (match != taken.end()) {
          *match = taken.back();
          taken.pop_back();
          continue;
        }
        seed(s);
      }
      // The rings of the blocks taken out are left out with them.
      base_->each_moat_seed_on(ax, coord, gone_, seed);
    }
    if (lines.own[line] != NO_LINE)
      for (const LineSeeds::Seed& s : line_seeds_[ax].on(lines.own[line])) seed(s);
    gaps_.collect(grown_line_);
    pieces_[ax][line] = grown_line_.pieces;
  }
  return pieces_[ax][line];
}

std::vector<std::int32_t> WindowRouter::changed_lines(bool vertical) const {
  const Lines& lines = lines_[vertical ? COLS : ROWS];
  std::vector<std::int32_t> out;
  for (std::size_t k = 0; k < lines.coords.size(); ++k)
    if (lines.changed[k]) out.push_back(lines.coords[k]);
  return out;
}

std::span<const ChannelSpan> WindowRouter::pieces_at(bool vertical, std::int32_t coord) {
  const std::size_t ax = vertical ? COLS : ROWS;
  const std::size_t line = find_line(lines_[ax].coords, coord);
  if (line == lines_[ax].coords.size()) return {};
  return pieces(ax, line);
}

bool WindowRouter::is_node(Point p) {
  // The whole lattice answers where windows cannot serve, and may hold no
  // node (past its budget).
  if (!windows_serve_) return whole().lattice().node_of(p).has_value();
  // Every piece end, and every point where a row piece and a column piece meet.
  // A line's pieces ascend, disjoint but for shared ends: only those from
  // the first that reaches `along` up to the last that starts by it hold it.
  const auto meets = [](std::span<const ChannelSpan> line, std::int32_t along, bool& on) {
    auto piece = std::lower_bound(line.begin(), line.end(), along,
                                  [](const ChannelSpan& s, std::int32_t v) { return s.hi < v; });
    for (; piece != line.end() && piece->lo <= along; ++piece) {
      if (piece->lo == along || piece->hi == along) return true;
      on = on || (piece->lo < along && along < piece->hi);
    }
    return false;
  };
  bool on_row = false;
  bool on_col = false;
  if (meets(pieces_at(false, p.y.value), p.x.value, on_row)) return true;
  if (meets(pieces_at(true, p.x.value), p.y.value, on_col)) return true;
  return on_row && on_col;
}

bool WindowRouter::over_budget() {
  // Windows serve only a lattice counted within its budget.
  return !windows_serve_ && whole().lattice().over_budget;
}

void WindowRouter::build_window(Box box) {
  if (box.x0 <= rim_.x0) box.x0 = std::numeric_limits<std::int64_t>::min();
  if (box.x1 >= rim_.x1) box.x1 = std::numeric_limits<std::int64_t>::max();
  if (box.y0 <= rim_.y0) box.y0 = std::numeric_limits<std::int64_t>::min();
  if (box.y1 >= rim_.y1) box.y1 = std::numeric_limits<std::int64_t>::max();
  box_ = box;
  for (const std::size_t ax : {ROWS, COLS}) {
    ChannelLines& out = ax == ROWS ? rows_ : cols_;
    out.clear();
    const std::vector<std::int32_t>& lines = lines_[ax].coords;
    const std::int64_t lo = ax == ROWS ? box.y0 : box.x0;
    const std::int64_t hi = ax == ROWS ? box.y1 : box.x1;
    // Along the line, only the pieces that meet the box: one that does not
    // crosses no line of the box there, and holds no node in it.
    const std::int64_t along_lo = ax == ROWS ? box.x0 : box.y0;
    const std::int64_t along_hi = ax == ROWS ? box.x1 : box.y1;
    for (std::size_t i = first_line_from(lines, lo); i < lines.size() && lines[i] <= hi; ++i) {
      const Pieces& line = pieces(ax, i);
      const auto first = std::lower_bound(line.begin(), line.end(), along_lo,
                                          [](const ChannelSpan& p, std::int64_t v) { return p.hi < v; });
      auto last = first;
      while (last != line.end() && last->lo <= along_hi) ++last;
      if (first == last) continue;
      out.add_line(lines[i]);
      out.pieces.insert(out.pieces.end(), first, last);
    }
  }
  sweep_lattice(rows_, cols_, graph_, lookup_, sweep_);

  // Which nodes a search may reach, and each window line's nodes in the box.
  const std::size_t count = graph_.node_count();
  inner_.assign(count, 0);
  for (const std::size_t ax : {ROWS, COLS}) {
    on_line_[ax].resize((ax == ROWS ? rows_ : cols_).line_count());
    for (std::vector<std::uint32_t>& nodes : on_line_[ax]) nodes.clear();
  }
  // Nodes come by x, then y: each line's list comes out ascending along it,
  // a column's nodes are neighbours, and within one the rows are found
  // walking on from the last node's.
  std::size_t c = cols_.line_count();
  std::size_t r = 0;
  bool new_column = true;
  for (std::uint32_t n = 0; n < count; ++n) {
    const Point p = graph_.points[n];
    if (n == 0 || p.x != graph_.points[n - 1].x) new_column = true;
    if (!box.holds(p)) continue;
    bool inner = true;
    for (const std::uint32_t next : graph_.nodes[n].next) inner = inner && (next == NO_NODE || box.holds(graph_.points[next]));
    inner_[n] = inner ? 1 : 0;
    if (new_column) {
      c = cols_.find(p.x.value);
      r = first_line_from(rows_.coords, p.y.value);
      new_column = false;
    } else {
      r = next_line_from(rows_.coords, r, p.y.value);
    }
    if (r < rows_.line_count() && rows_.coords[r] == p.y.value) on_line_[ROWS][r].push_back(n);
    if (c < cols_.line_count()) on_line_[COLS][c].push_back(n);
  }
  if (segments_.size() - filed_count_ > std::max<std::size_t>(1024, filed_count_ / 8)) file_segments();
  for (const std::size_t ax : {ROWS, COLS}) {
    const std::int64_t lo = ax == ROWS ? box.y0 : box.x0;
    const std::int64_t hi = ax == ROWS ? box.y1 : box.x1;
    const std::int64_t along_lo = ax == ROWS ? box.x0 : box.y0;
    const std::int64_t along_hi = ax == ROWS ? box.x1 : box.y1;
    base_->each_weight_near(ax, lo, hi, along_lo, along_hi, [&](const LatticeBase::Weight& w) {
      if (w.tag < masked_.size() && masked_[w.tag]) return;
      lay(Segment{w.a, w.b, w.cost});
    });
    const std::vector<Filed>& filed = filed_[ax];
    auto f = std::lower_bound(filed.begin(), filed.end(), lo, [](const Filed& a, std::int64_t v) { return a.line < v; });
    for (; f != filed.end() && f->line <= hi; ++f) lay(segments_[f->segment]);
  }
  for (std::size_t k = filed_count_; k < segments_.size(); ++k) lay(segments_[k]);
}

void WindowRouter::file_segments() {
  for (const std::size_t ax : {ROWS, COLS}) {
    std::vector<Filed> listed;
    std::int64_t lo = std::numeric_limits<std::int64_t>::max();
    std::int64_t hi = std::numeric_limits<std::int64_t>::min();
    for (std::uint32_t k = 0; k < segments_.size(); ++k) {
      const Segment& s = segments_[k];
      const bool horizontal = s.a.y == s.b.y;
      if (horizontal != (ax == ROWS)) continue;
      const std::int32_t line = horizontal ? s.a.y.value : s.a.x.value;
      listed.push_back({line, k});
      lo = std::min<std::int64_t>(lo, line);
      hi = std::max<std::int64_t>(hi, line);
    }
    std::vector<Filed>& out = filed_[ax];
    if (!listed.empty() && few_enough_buckets(lo, hi, listed.size())) {
      order_by_bucket(std::span<const Filed>(listed), static_cast<std::size_t>(hi - lo + 1),
                      [&](const Filed& f) { return static_cast<std::size_t>(f.line - lo); }, bucket_starts_, out);
    } else {
      std::stable_sort(listed.begin(), listed.end(), [](const Filed& a, const Filed& b) { return a.line < b.line; });
      out = std::move(listed);
    }
  }
  filed_count_ = segments_.size();
}

// As the whole lattice lays it: when both ends are nodes, along the edges
// from the first end towards the second, until the second or where the
// line's run of touching pieces ends. Only edges with both ends in the box
// are laid; the searches accepted read no other.
void WindowRouter::lay(const Segment& s) {
  const bool horizontal = s.a.y == s.b.y;
  const std::size_t ax = horizontal ? ROWS : COLS;
  const std::int32_t line = horizontal ? s.a.y.value : s.a.x.value;
  if (line < (horizontal ? box_.y0 : box_.x0) || line > (horizontal ? box_.y1 : box_.x1)) return;
  const std::int32_t from = horizontal ? s.a.x.value : s.a.y.value;
  const std::int32_t to = horizontal ? s.b.x.value : s.b.y.value;
  if (std::max(from, to) < (horizontal ? box_.x0 : box_.y0) || std::min(from, to) > (horizontal ? box_.x1 : box_.y1))
    return;
  const ChannelLines& lines = horizontal ? rows_ : cols_;
  const std::size_t r = lines.find(line);
  if (r == lines.line_count()) return;
  const std::vector<std::uint32_t>& nodes = on_line_[ax][r];
  const auto along = [&](std::uint32_t n) { return horizontal ? graph_.points[n].x.value : graph_.points[n].y.value; };
  // The first of the line's nodes in the box at or past `v` along it; the
  // run laid below starts at the first end's.
  const auto place = [&](std::int64_t v) {
    return std::lower_bound(nodes.begin(), nodes.end(), v, [&](std::uint32_t k, std::int64_t x) { return along(k) < x; });
  };
  const auto from_at = place(from);
  // An end in the box is a node where the window has one: the window holds
  // every piece through a point of the box, and so the same nodes there.
  const auto node = [&](Point p, std::int32_t v) {
    if (!windows_serve_ || !box_.holds(p)) return is_node(p);
    const auto at = v == from ? from_at : place(v);
    return at != nodes.end() && along(*at) == v;
  };
  if (!node(s.a, from) || !node(s.b, to)) return;
  // The whole line: the run may start outside the box.
  const std::span<const ChannelSpan> run = pieces_at(!horizontal, line);
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  if (from < to) {
    // The piece leaving `from` forwards, and those touching on after it.
    auto p = std::find_if(run.begin(), run.end(), [&](const ChannelSpan& c) { return c.lo <= from && from < c.hi; });
    if (p == run.end()) return;
    std::int64_t reach = p->hi;
    for (++p; p != run.end() && p->lo == reach; ++p) reach = p->hi;
    lo = from;
    hi = std::min<std::int64_t>(to, reach);
  } else {
    auto p = std::find_if(run.rbegin(), run.rend(), [&](const ChannelSpan& c) { return c.lo < from && from <= c.hi; });
    if (p == run.rend()) return;
    std::int64_t reach = p->lo;
    for (++p; p != run.rend() && p->hi == reach; ++p) reach = p->lo;
    lo = std::max<std::int64_t>(to, reach);
    hi = from;
  }
  const Direction d = horizontal ? Direction::Right : Direction::Down;
  auto n = lo == from ? from_at : place(lo);
  for (; n != nodes.end() && n + 1 != nodes.end() && along(*(n + 1)) <= hi; ++n) {
    QUERNEL_DEBUG_ASSERT(graph_.neighbour(*n, d) == *(n + 1), "a run's nodes in the box are joined");
    graph_.raise_weight(*n, d, s.cost);
  }
}

void WindowRouter::reached(void* router, std::uint32_t node) {
  WindowRouter& r = *static_cast<WindowRouter*>(router);
  if (r.inner_[node] == 0) r.escaped_ = true;
}

LegPath WindowRouter::route_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir) {
  // Where it shares its scratch, the whole lattice searches with the
  // windows', which its legs take turns with: one thread's scratch,
  // reached in part, serves both.
  const auto lent = [&](auto&& route) {
    ClosedRouter& w = whole();
    if (!whole_shares_) return route(w);
    w.trade_search(search_);
    struct Back {
      ClosedRouter& w;
      LegSearch& search;
      ~Back() { w.trade_search(search); }
    } back{w, search_};
    return route(w);
  };
  if (!windows_serve_) return lent([&](ClosedRouter& w) { return w.route_leg(xa, ya, xb, yb, dir); });
  const std::int64_t cells = std::llabs(std::int64_t{xb} - xa) + std::llabs(std::int64_t{yb} - ya);
  // The whole lattice answers a leg as long as the widest margin better
  // when handed the costs to its goal first.
  const auto on_whole = [&] {
    return lent([&](ClosedRouter& w) {
      return cells >= MARGINS.back() ? w.route_far_leg(xa, ya, xb, yb, dir) : w.route_leg(xa, ya, xb, yb, dir);
    });
  };
  if (base_->needs_whole(point(xa, ya), point(xb, yb))) return on_whole();
  for (const std::int64_t margin : MARGINS) {
    const Box box{std::int64_t{std::min(xa, xb)} - margin, std::int64_t{std::min(ya, yb)} - margin,
                  std::int64_t{std::max(xa, xb)} + margin, std::int64_t{std::max(ya, yb)} + margin};
    if (margin != MARGINS.front()) {
      // Past the narrowest window: the whole lattice, once built, answers
      // for less than a wider window costs to build; a leg as long as the
      // widest margin wanders off a wider one as well; and the widest
      // window, over half the lattice, costs about what the whole does.
      if (whole_ || whole_foreseen_ || cells >= MARGINS.back()) break;
      if (margin == MARGINS.back() && 2 * rim_.overlap(box) >= rim_.area()) break;
    }
    build_window(box);
    // Both ends lie in the box, where the window's nodes are the whole lattice's.
    const std::optional<std::uint32_t> start = lookup_.find(graph_.points, point(xa, ya));
    const std::optional<std::uint32_t> goal = lookup_.find(graph_.points, point(xb, yb));
    if (!start || !goal) {
      ++window_legs_;
      return fallback_leg(xa, ya, xb, yb, dir);
    }
    escaped_ = false;
    // A search that leaves the window is of no use: it stops there.
    const std::optional<FoundPath> found =
        search_.run(graph_, *start, dir, *goal, &bound_, NodeReached{this, &WindowRouter::reached, &escaped_});
    if (escaped_) continue;
    ++window_legs_;
    if (!found) return fallback_leg(xa, ya, xb, yb, dir);
    LegPath leg;
    leg.arrival = found->arrival;
    leg.points.reserve(found->nodes.size());
    for (const std::uint32_t n : found->nodes) leg.points.push_back(graph_.points[n]);
    return leg;
  }
  // No window would do; the routers over the same base after this one (a
  // drag's next frame) take the leg there at once.
  base_->note_needs_whole(point(xa, ya), point(xb, yb));
  return on_whole();
}

void WindowRouter::foresee(std::span<const Point> corners) {
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const std::int64_t cells = std::llabs(std::int64_t{corners[i].x.value} - corners[i - 1].x.value) +
                               std::llabs(std::int64_t{corners[i].y.value} - corners[i - 1].y.value);
    whole_foreseen_ = whole_foreseen_ || cells >= MARGINS.back() || base_->needs_whole(corners[i - 1], corners[i]);
  }
}

void WindowRouter::add_wire_cost(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Cost cost) {
  // A fall in cost leaves the windows' search without its bound: the
  // whole lattice answers from then on.
  if (!windows_serve_ || cost.raw < 0) {
    windows_serve_ = false;
    whole().add_wire_cost(xa, ya, xb, yb, cost);
    return;
  }
  // A slanted segment, one without length or a zero cost lays nothing.
  if ((xa != xb && ya != yb) || (xa == xb && ya == yb) || cost.raw == 0) return;
  segments_.push_back({point(xa, ya), point(xb, yb), cost});
  if (whole_) {
    const std::array<Point, 2> ends{segments_.back().a, segments_.back().b};
    whole_->defer_leg(ends, cost);
  }
}

void WindowRouter::bump_leg(std::span<const Point> points, Cost cost) {
  for (std::size_t i = 1; i < points.size(); ++i)
    add_wire_cost(points[i - 1].x.value, points[i - 1].y.value, points[i].x.value, points[i].y.value, cost);
}

bool WindowRouter::is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
  if (handed_on_) return whole_->is_wire_blocked(xa, ya, xb, yb);
  return wire_blocked(base_->blocks(), base_->index(), xa, ya, xb, yb, gone_) ||
         wire_blocked(blocks_, index_, xa, ya, xb, yb);
}

ClosedRouter& WindowRouter::whole() {
  if (!whole_) {
    // The thread's kept lattice, when it has one, is rebuilt: its lists are
    // filled again where it held them.
    RouterNGBuilder inputs;
    if (std::optional<ClosedRouter>* kept = kept_whole(); kept != nullptr && *kept) {
      whole_ = std::move(*kept);
      kept->reset();
      inputs.fill_in_lists_of(*whole_);
    }
    // While windows serve, the legs after this one still try them first,
    // and every line's pieces are at hand, the base's as it filed them and
    // this solve's changed ones as the windows grow them: the whole lattice
    // is swept from them, and no seed is sown again. Else it is built over
    // copies of the lists, or over the base's own, handed on.
    const bool from_pieces = windows_serve_;
    if (!windows_serve_ && own_base_ && blocks_.empty() && seeds_.empty() && points_.empty()) {
      std::move(*base_).hand_on(inputs);
      handed_on_ = true;
    } else {
      // The base's lists but what this solve takes out, then its own.
      inputs.blocks.reserve(base_->blocks().size() + blocks_.size());
      for (std::uint32_t k = 0; k < base_->blocks().size(); ++k)
        if (gone_.empty() || gone_[k] == 0) inputs.blocks.push_back(base_->blocks()[k]);
      inputs.blocks.insert(inputs.blocks.end(), blocks_.begin(), blocks_.end());
      if (!from_pieces) {
        const auto both = [](auto& out, const auto& theirs, auto taken, const auto& ours) {
          std::ranges::sort(taken);
          out.reserve(theirs.size() + ours.size());
          for (const auto& item : theirs) {
            const auto at = std::ranges::lower_bound(taken, item);
            if (at != taken.end() && *at == item) {
              taken.erase(at);
              continue;
            }
            out.push_back(item);
          }
          out.insert(out.end(), ours.begin(), ours.end());
        };
        inputs.seeds.reserve(base_->seeds().size() + seeds_.size() + (8 * MOAT_RINGS) * base_->moated());
        both(inputs.seeds, base_->seeds(), removed_.seeds, seeds_);
        base_->moat_seeds_into(inputs.seeds, gone_);
        both(inputs.points, base_->points(), removed_.points, points_);
      }
    }
    inputs.node_budget = base_->node_budget();
    if (from_pieces) {
      const RouterNGBuilder::MergeLines every_line = [this](ChannelLines& rows, ChannelLines& cols) {
        for (const std::size_t ax : {ROWS, COLS}) {
          ChannelLines& out = ax == ROWS ? rows : cols;
          out.clear();
          for (std::size_t i = 0; i < lines_[ax].coords.size(); ++i) {
            const Pieces& line = pieces(ax, i);
            if (line.empty()) continue;
            out.add_line(lines_[ax].coords[i]);
            out.pieces.insert(out.pieces.end(), line.begin(), line.end());
          }
        }
      };
      if (whole_) {
        std::move(inputs).rebuild_closed_over(*whole_, every_line);
      } else {
        whole_.emplace(std::move(inputs).build_closed_over(every_line));
      }
    } else if (whole_) {
      std::move(inputs).rebuild_closed(*whole_);
    } else {
      whole_.emplace(std::move(inputs).build_closed());
    }
    whole_shares_ = shares_search_scratch(*whole_);
    // Laid as the searches reach their lines: of a sheet's drawn wires,
    // the few near the legs searched are ever laid.
    for (const std::vector<LatticeBase::Weight>* list : {&base_->weights(), &base_->replacements()}) {
      for (const LatticeBase::Weight& w : *list) {
        if ((w.tag < masked_.size() && masked_[w.tag]) || (list == &base_->weights() && base_->retired(w.tag))) continue;
        const std::array<Point, 2> ends{w.a, w.b};
        whole_->defer_leg(ends, w.cost);
      }
    }
    for (const Segment& s : segments_) {
      const std::array<Point, 2> ends{s.a, s.b};
      whole_->defer_leg(ends, s.cost);
    }
  }
  return *whole_;
}

}  // namespace quernel::router
