#include "editor/widget/solve/frame_base.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <cstdlib>

#include "base/huge_pages.h"
#include "base/map_now.h"
#include "doc/content.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/solve/commit_wires.h"
#include "editor/widget/solve/off_lattice.h"
#include "editor/widget/solve/preview_exclusion.h"
#include "editor/widget/solve/wire_laying.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/kept_router.h"
#include "editor/widget/wires/materialize_promote.h"
#include "router/blocks_on_lines.h"
#include "router/bucket_order.h"
#include "router/cost.h"
#include "router/point_order.h"
#include "router/window_router.h"

namespace quernel::editor::widget {
namespace {

using presentation::FrameBase;
using presentation::RouteGeometry;

// The base's blocks, as the keep test asks them. Where they are the
// obstacles' rectangles (no shape's corners came reordered), a straight
// leg asks the obstacles, whose tiles hand it the few rectangles near it
// rather than every block on its line: the same test, closed across the
// leg and open along it.
struct BaseBlocks {
  const FrameBase& b;
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    if (b.obstacles_are_blocks && (xa == xb) != (ya == yb))
      return b.obstacles->blocks(router::point(xa, ya), router::point(xb, yb));
    return router::wire_blocked(b.lattice->blocks(), b.lattice->index(), xa, ya, xb, yb);
  }
  bool blocks_as_obstacles() const { return b.obstacles_are_blocks; }
};

bool no_pin_rides(doc::PinId) { return false; }

// A base pays its making back over a drag's frames and the commits after
// them. Once more of the scope's wires than this share were laid anew, or
// its records changed, since it was made, a new one costs less than asking
// them again in every solve.
constexpr std::size_t CHANGED_SHARE = 16;

// The most wires (or changed records) that share allows the base.
std::size_t most_changed(const FrameBase& b) { return b.wires.ids.size() / CHANGED_SHARE + 1; }

// Each point of a wire's geometry a takeover compares, in order: its
// anchors, then the ends of its edges.
template <class F>
void each_laid_point(const RouteGeometry& g, F&& f) {
  f(g.start);
  f(g.end);
  for (const auto& [id, e] : g.edges) {
    f(e.start);
    f(e.end);
  }
}

// Remembers a wire's geometry as laid (nothing drawn where the
// presentation holds none): over the points it had where they are room
// enough, else after the points remembered so far.
void remember_laid(FrameBase& b, std::size_t k, const RouteGeometry* g) {
  FrameBase::AsLaid& at = b.as_laid[k];
  if (g == nullptr) {
    at.drawn = false;
    return;
  }
  const std::size_t count = 2 + 2 * g->edges.size();
  if (count > at.count) at.first = static_cast<std::uint32_t>(b.laid_points.size());
  b.laid_points.resize(std::max<std::size_t>(b.laid_points.size(), at.first + count));
  doc::GridPoint* next = b.laid_points.data() + at.first;
  each_laid_point(*g, [&](doc::GridPoint p) { *next++ = p; });
  at.count = static_cast<std::uint32_t>(count);
  at.drawn = true;
}

// Whether a wire's geometry is the one remembered.
bool as_laid(const FrameBase& b, std::size_t k, const RouteGeometry* g) {
  const FrameBase::AsLaid& at = b.as_laid[k];
  if (g == nullptr || !at.drawn) return g == nullptr && !at.drawn;
  if (at.count != 2 + 2 * g->edges.size()) return false;
  const doc::GridPoint* next = b.laid_points.data() + at.first;
  bool same = true;
  each_laid_point(*g, [&](doc::GridPoint p) { same = same && p == *next++; });
  return same;
}

// What a commit asks of a wire: whether it stores the corners it is drawn
// with, and whether a refresh lays it as drawn.
void learn_for_commits(FrameBase& b, std::size_t i, const RouteGeometry& g) {
  const doc::Route& route = *b.anchored.records[i];
  const std::vector<router::Point> corners = drawn_corners(g);
  b.stores_drawn[i] = stores_drawn_corners(route.waypoints, corners) ? 1 : 0;
  // A wire the base keeps lays straight along its drawn corners (the keep
  // test asks that too): where it stores them, a refresh lays it as drawn.
  b.laid_as_drawn[i] =
      (b.stores_drawn[i] && b.keeps[i]) || laid_as_drawn(route, b.anchored.wires[i], corners, *b.obstacles) ? 1 : 0;
}

// What the base knows of a wire from its drawn geometry: whether it is
// drawn, whether a frame keeps it, what a commit asks of it (once a commit
// has asked), and its costs, handed to `weigh` as a weigher lays them
// (along each run of joined edges).
template <class Weigh>
void learn_drawn(FrameBase& b, std::size_t i, const RouteGeometry* drawn_g, Weigh&& weigh) {
  static const RouteGeometry none{};
  const RouteGeometry& g = drawn_g != nullptr ? *drawn_g : none;
  b.drawn[i] = drawn_g != nullptr ? 1 : 0;
  const bool backtracks = b.exclusion(i) && b.exclusion(i)->backtracks;
  b.keeps[i] = !backtracks && still_fits(g, b.anchored.wires[i], BaseBlocks{b}, false, *b.obstacles) ? 1 : 0;
  if (b.commit_facts) learn_for_commits(b, i, g);
  if (drawn_g == nullptr) return;
  // Along a run of joined edges the weigher lays each edge in turn: from
  // its start to its end, where it has length and runs along a line.
  for (const auto& [id, e] : g.edges) {
    const router::Point from = to_router(e.start);
    const router::Point to = to_router(e.end);
    if (from != to && (from.x == to.x || from.y == to.y)) weigh(from, to);
  }
}

// The anchored wires a frame lays again, and those not drawn.
void list_not_kept(FrameBase& b) {
  b.not_kept.clear();
  b.undrawn.clear();
  for (std::uint32_t i = 0; i < b.anchored.wires.size(); ++i) {
    if (!b.drawn[i]) b.undrawn.push_back(i);
    if (!b.keeps[i]) b.not_kept.push_back(i);
  }
}

// The candidates whose records in `d` differ from those the base read.
// `known` lists wires whose record in `d` is already at hand (`known_now`,
// in its order): a takeover after a commit that stored the corners of the
// whole sheet compares them all, looking up none.
ScopeChanges differing(const FrameBase& b, const ScopeChanges& candidates, const doc::Document& d,
                       std::span<const doc::RouteId> known = {}, std::span<const doc::Route* const> known_now = {}) {
  ScopeChanges out;
  const auto differ = [](const auto* was, const auto* now) { return was == nullptr || now == nullptr || !(*was == *now); };
  for (const doc::BlockId id : candidates.blocks)
    if (differ(b.source.block(id), d.block(id))) out.blocks.push_back(id);
  for (const doc::PinId id : candidates.pins)
    if (differ(b.source.pin(id), d.pin(id))) out.pins.push_back(id);
  // The candidates ascend: each lookup goes on from the last.
  auto wire = b.wires.ids.begin();
  auto at_hand = known.begin();
  for (const doc::RouteId id : candidates.routes) {
    wire = std::lower_bound(wire, b.wires.ids.end(), id);
    const doc::Route* was = wire != b.wires.ids.end() && *wire == id ? b.wires.records[static_cast<std::size_t>(wire - b.wires.ids.begin())] : nullptr;
    at_hand = std::lower_bound(at_hand, known.end(), id);
    const doc::Route* now = at_hand != known.end() && *at_hand == id ? known_now[static_cast<std::size_t>(at_hand - known.begin())] : d.route(id);
    if (differ(was, now)) out.routes.push_back(id);
  }
  return out;
}

std::size_t change_count(const ScopeChanges& c) { return c.blocks.size() + c.pins.size() + c.routes.size(); }

// The records that differ between those the base read and `later`'s: the
// ones it carries and those changed since the document its geometry was
// laid for, compared. None where `later` makes or removes any of the
// scope's blocks, pins or wires.
std::optional<ScopeChanges> carried_into(const FrameBase& b, const doc::Document& later) {
  std::vector<const doc::Route*> since_now;
  const std::optional<ScopeChanges> since = scope_changes(b.scope, b.laid, later, &since_now);
  if (!since) return std::nullopt;
  return differing(b, joined(b.carried, *since), later, since->routes, since_now);
}

// Puts the waypoints the answers give in place of each record they differ
// from, in a copy the base holds: the places in `wires` rewritten, ascending.
std::vector<std::uint32_t> rewrite_records(FrameBase& b, std::span<const edit::SolvedRoute> answers) {
  std::vector<std::uint32_t> places;
  for (const auto& [id, corners] : answers) {
    const auto at = std::ranges::lower_bound(b.wires.ids, id);
    if (at == b.wires.ids.end() || *at != id) continue;
    const auto k = static_cast<std::uint32_t>(at - b.wires.ids.begin());
    const doc::Route*& record = b.wires.records[k];
    if (record->waypoints == corners) continue;
    b.rewritten.push_back(*record);
    b.rewritten.back().waypoints = corners;
    record = &b.rewritten.back();
    places.push_back(k);
  }
  std::ranges::sort(places);
  return places;
}

// The rewritten wires as changed routes (the wires' ids ascend).
ScopeChanges rewritten_ids(const FrameBase& b, std::span<const std::uint32_t> places) {
  ScopeChanges out;
  out.routes.reserve(places.size());
  for (const std::uint32_t k : places) out.routes.push_back(b.wires.ids[k]);
  return out;
}

// The lattice's points into `points`: both anchor cells of every anchored
// wire, then the corners of every wire, those a frame leaves out aside.
void file_points(FrameBase& b, std::vector<router::Point>& points) {
  const std::vector<AnchoredRoute>& anchored = b.anchored.wires;
  std::size_t corner_count = 0;
  for (const doc::Route* route : b.wires.records) corner_count += route->waypoints.size();
  points.clear();
  base::reserve_now(points, 2 * anchored.size() + corner_count);
  for (const AnchoredRoute& a : anchored) {
    const Anchors cells = cell_anchors(a);
    points.push_back(to_router(cells.start));
    points.push_back(to_router(cells.end));
  }
  // By route id: the anchored wires are a subsequence of the scope's.
  b.anchored_place.assign(b.wires.ids.size(), FrameBase::NOT_ANCHORED);
  b.left_out.clear();
  b.left_out_at.assign(anchored.size() + 1, 0);
  for (std::size_t k = 0, next = 0; k < b.wires.ids.size(); ++k) {
    const doc::Route& route = *b.wires.records[k];
    const std::optional<Exclusion>* excluded = nullptr;
    if (next < anchored.size() && anchored[next].route == b.wires.ids[k]) {
      b.anchored_place[k] = static_cast<std::uint32_t>(next);
      excluded = &b.exclusion(static_cast<std::uint32_t>(next));
    }
    for (std::size_t w = 0; w < route.waypoints.size(); ++w) {
      const router::Point p = to_router(route.waypoints[w].pos);
      if (excluded != nullptr && *excluded && (*excluded)->ordinals.contains(w)) {
        b.left_out.push_back(p);
      } else {
        points.push_back(p);
      }
    }
    if (excluded != nullptr) b.left_out_at[++next] = static_cast<std::uint32_t>(b.left_out.size());
  }
  b.point_count = points.size();
  b.points.clear();
  b.points_sorted = false;
}

}  // namespace

std::shared_ptr<FrameBase> make_base(const ScopeView& view, const doc::Document& laid,
                                     std::span<const edit::SolvedRoute> answers) {
  const doc::DocView read = view.read();
  auto made = std::make_shared<FrameBase>();
  FrameBase& b = *made;
  b.source = read.doc;
  b.scope = view.scope_key();
  b.laid = laid;
  b.laid_count = view.presentation.routes.laid_count;
  b.wires = scope_wires(view);
  {
    const std::vector<std::uint32_t> places = rewrite_records(b, answers);
    const std::optional<ScopeChanges> since = scope_changes(b.scope, laid, b.source);
    if (!since) return nullptr;
    b.carried = differing(b, joined(*since, rewritten_ids(b, places)), laid);
  }
  b.shapes = view.routing_shapes();
  b.shape_places.reserve(b.shapes.size());
  for (std::uint32_t k = 0; k < b.shapes.size(); ++k) b.shape_places.emplace_back(b.shapes[k].first, k);
  std::ranges::sort(b.shape_places);
  b.listed = shape_pin_anchors(b.shapes, {});
  b.anchors.emplace(b.listed);
  b.anchored = anchored_routes(b.wires, *b.anchors);
  const std::vector<AnchoredRoute>& anchored = b.anchored.wires;
  b.by_pin.reserve(2 * b.wires.ids.size());
  for (std::uint32_t k = 0; k < b.wires.ids.size(); ++k) {
    b.by_pin.emplace_back(b.wires.records[k]->from, k);
    b.by_pin.emplace_back(b.wires.records[k]->to, k);
  }
  router::stable_sort_by_key(b.by_pin, [](const auto& e) { return std::int64_t{e.first.value}; });

  const RidingMotion still{no_pin_rides, {0, 0}};
  for (std::uint32_t i = 0; i < anchored.size(); ++i)
    if (std::optional<Exclusion> left_out = exclusion_of(*b.anchored.records[i], cell_anchors(anchored[i]), still))
      b.excluded.emplace_back(i, std::move(left_out));

  router::RouterNGBuilder inputs;
  file_points(b, inputs.points);

  // Every shape, with its pins' seeds, one block each in the shapes' order.
  std::vector<router::Block> rects(b.shapes.size());
  b.first_listed.reserve(b.shapes.size() + 1);
  // A seed for each pin listed.
  inputs.seeds.reserve(b.listed.size());
  std::size_t next_anchor = 0;  // into `listed`, which lists each shape's pins in turn
  for (std::uint32_t k = 0; k < b.shapes.size(); ++k) {
    b.first_listed.push_back(static_cast<std::uint32_t>(next_anchor));
    const ShapeItem& item = b.shapes[k];
    const geom::Rect r = item.second.gui_rect();
    const std::size_t pins = item.second.block() != nullptr ? item.second.block()->pins.size() : item.second.port() != nullptr ? 1 : 0;
    rects[k] = shape::obstacle_rect(r);
    inputs.add_bare_block(r.min.x, r.min.y, r.max.x, r.max.y);
    for (std::size_t i = next_anchor; i < next_anchor + pins; ++i) inputs.seeds.push_back(pin_channel_seed(b.listed[i].second, r));
    next_anchor += pins;
  }
  b.first_listed.push_back(static_cast<std::uint32_t>(next_anchor));
  // Where solves on the base seldom need the thread's whole lattice (kept
  // from the last whole-scope solve, the opening's lay say), the base would
  // only take fresh pages beside it: its memory serves the base instead,
  // and the rare solve that needs a whole lattice builds one.
  if (router::whole_lattice_seldom(rects)) KeptRouter::drop_kept();
  b.obstacles = std::make_shared<const Obstacles>(std::move(rects));
  // The base seeds the shapes' moat rings itself, as a window asks a line.
  b.lattice = std::make_shared<router::LatticeBase>(std::move(inputs), b.shapes.size());
  b.obstacles_are_blocks = std::ranges::equal(b.obstacles->rects(), b.lattice->blocks());

  // What the drawn geometry says of the wires, and their costs.
  const auto& geometry = view.presentation.routes.geometry;
  std::vector<const RouteGeometry*> drawn_of(b.wires.ids.size(), nullptr);
  std::size_t edge_count = 0;
  for (std::size_t k = 0; k < b.wires.ids.size(); ++k) {
    const auto it = geometry.find(b.wires.ids[k]);
    if (it == geometry.end()) continue;
    drawn_of[k] = &it->second;
    edge_count += it->second.edges.size();
  }
  b.lattice->reserve_weights(edge_count);
  b.keeps.assign(anchored.size(), 0);
  b.drawn.assign(anchored.size(), 0);
  for (std::size_t k = 0; k < b.wires.ids.size(); ++k) {
    const std::uint32_t i = b.anchored_place[k];
    if (i == FrameBase::NOT_ANCHORED) continue;
    learn_drawn(b, i, drawn_of[k], [&](router::Point p, router::Point q) {
      b.lattice->add_weight(p, q, router::WIRE_COST, i);
    });
  }
  b.lattice->file_weights();
  list_not_kept(b);

  // The wires' anchors by line, for a frame to ask the elbows of their legs
  // again where it changes a line (the elbows are found when a frame first
  // asks: a commit does not).
  base::reserve_now(b.by_row, 2 * anchored.size());
  base::reserve_now(b.by_col, 2 * anchored.size());
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    const Anchors cells = cell_anchors(anchored[i]);
    for (const doc::GridPoint p : {cells.start, cells.end}) {
      b.by_row.emplace_back(p.y, static_cast<std::uint32_t>(i));
      b.by_col.emplace_back(p.x, static_cast<std::uint32_t>(i));
    }
  }
  // Each line's wires come in order of their places: a stable sort by line
  // puts them in order.
  const auto by_line = [](const std::pair<std::int32_t, std::uint32_t>& e) { return std::int64_t{e.first}; };
  router::stable_sort_by_key(b.by_row, by_line);
  router::stable_sort_by_key(b.by_col, by_line);

  b.as_laid.resize(b.wires.ids.size());
  // Room too for wires a takeover finds laid anew with more edges.
  const std::size_t laid_count = 2 * (b.wires.ids.size() + edge_count);
  b.laid_points.reserve(laid_count + laid_count / 8);
  base::map_now(b.laid_points, laid_count);
  base::ask_huge_pages(b.laid_points.data(), b.laid_points.capacity() * sizeof(doc::GridPoint));
  for (std::size_t k = 0; k < b.wires.ids.size(); ++k) remember_laid(b, k, drawn_of[k]);
  b.tiles.file(drawn_of);
  return made;
}

// Answers change no block, pin or drawn geometry: the shapes, anchors,
// costs, tiles and geometry as laid stay, and only what the corners decide
// is redone (the points the lattice is built over and those a frame leaves
// out, the lattice itself, the elbows, and what a frame and a commit ask of
// each rewritten wire; the elbows are found again when a frame asks).
bool rerecord(FrameBase& b, const ScopeView& view, const doc::Document& laid,
              std::span<const edit::SolvedRoute> answers) {
  if (b.scope != view.scope_key() || b.source.stamp() != view.read().doc.stamp() || b.laid.stamp() != laid.stamp() ||
      !b.rewritten.empty() || b.laid_count != view.presentation.routes.laid_count || b.lattice.use_count() != 1)
    return false;
  const auto& geometry = view.presentation.routes.geometry;
  b.ahead.reset();
  const std::vector<std::uint32_t> places = rewrite_records(b, answers);
  std::vector<std::uint32_t> changed;  // anchored places, ascending as the wires' are
  for (const std::uint32_t k : places) {
    if (const std::uint32_t i = b.anchored_place[k]; i != FrameBase::NOT_ANCHORED) {
      b.anchored.records[i] = b.wires.records[k];
      changed.push_back(i);
    }
  }
  b.carried = differing(b, joined(b.carried, rewritten_ids(b, places)), laid);

  // What a frame leaves out of each rewritten wire, whether it keeps it
  // (its fit does not hang on its corners, only whether it doubles back),
  // and what a commit asks of it.
  const RidingMotion still{no_pin_rides, {0, 0}};
  std::vector<std::pair<std::uint32_t, std::optional<Exclusion>>> excluded;
  excluded.reserve(b.excluded.size());
  auto old = b.excluded.begin();
  static const RouteGeometry none{};
  for (const std::uint32_t i : changed) {
    for (; old != b.excluded.end() && old->first < i; ++old) excluded.push_back(std::move(*old));
    bool backtracked = false;
    if (old != b.excluded.end() && old->first == i) {
      backtracked = old->second && old->second->backtracks;
      ++old;
    }
    const AnchoredRoute& a = b.anchored.wires[i];
    std::optional<Exclusion> left_out = exclusion_of(*b.anchored.records[i], cell_anchors(a), still);
    const bool backtracks = left_out && left_out->backtracks;
    if (left_out) excluded.emplace_back(i, std::move(left_out));
    const auto it = geometry.find(a.route);
    const RouteGeometry* g = it != geometry.end() ? &it->second : nullptr;
    if (backtracks) {
      b.keeps[i] = 0;
    } else if (backtracked) {
      b.keeps[i] = still_fits(g != nullptr ? *g : none, a, BaseBlocks{b}, false, *b.obstacles) ? 1 : 0;
    }
    if (b.commit_facts) learn_for_commits(b, i, g != nullptr ? *g : none);
  }
  for (; old != b.excluded.end(); ++old) excluded.push_back(std::move(*old));
  b.excluded = std::move(excluded);
  list_not_kept(b);

  // The lattice over the new points, with the same blocks, seeds and costs.
  std::vector<router::Point> points;
  file_points(b, points);
  b.lattice->move_points(std::move(points));
  b.elbows_found = false;
  return true;
}

namespace {

// Windows pay on a big scope only; a small one's whole lattice serves.
bool windows_pay(const ScopeView& view) {
  const doc::BlockIndex* members = view.read().index.scope(view.scope_key());
  return members != nullptr && members->children.size() >= router::WINDOWS_FROM_BLOCKS;
}

// Takes the base over for `laid`, whose geometry the presentation holds
// now: the wires whose geometry the refresh laid differently since are
// asked again. False where the documents differ too much, or so many wires
// were laid anew that a new base costs less.
bool take_over(FrameBase& b, const ScopeView& view, const doc::Document& laid) {
  ScopeChanges carried;
  if (b.ahead && b.ahead->laid.stamp() == laid.stamp()) {
    carried = std::move(b.ahead->carried);
  } else if (std::optional<ScopeChanges> compared = carried_into(b, laid)) {
    carried = std::move(*compared);
  } else {
    return false;
  }
  b.ahead.reset();
  const std::size_t most = most_changed(b);
  if (change_count(carried) > most) return false;
  const auto& geometry = view.presentation.routes.geometry;
  // Each wire as the geometry lies now, where it lies otherwise than the
  // base remembers.
  std::vector<std::pair<std::uint32_t, const RouteGeometry*>> relaid;
  for (std::uint32_t k = 0; k < b.wires.ids.size(); ++k) {
    const auto it = geometry.find(b.wires.ids[k]);
    const RouteGeometry* g = it != geometry.end() ? &it->second : nullptr;
    if (!as_laid(b, k, g)) relaid.emplace_back(k, g);
  }
  if (relaid.size() > most || b.tiles.late_count() > 8 * most) return false;
  std::vector<router::LatticeBase::Weight> weights;
  for (const auto& [k, g] : relaid) {
    remember_laid(b, k, g);
    if (g != nullptr) b.tiles.add_late(k, *g);
    const std::uint32_t i = b.anchored_place[k];
    if (i == FrameBase::NOT_ANCHORED) continue;
    weights.clear();
    learn_drawn(b, i, g, [&](router::Point p, router::Point q) { weights.push_back({p, q, router::WIRE_COST, i}); });
    b.lattice->replace_weights(i, weights);
  }
  list_not_kept(b);
  b.laid = laid;
  b.carried = std::move(carried);
  b.laid_count = view.presentation.routes.laid_count;
  return true;
}

}  // namespace

std::optional<ScopeChanges> scope_changes(doc::BlockId scope, const doc::Document& before, const doc::Document& later,
                                          std::vector<const doc::Route*>* routes_now) {
  if (routes_now != nullptr) routes_now->clear();
  if (before.stamp() == later.stamp()) return ScopeChanges{};
  // The maps are compared here, not through `changed_scopes`: each changed
  // record comes with both its versions, looked up in neither document.
  ScopeChanges out;
  bool apart = false;  // the later document makes, removes or moves one of the scope's records
  const auto in_scope = [&](const doc::Block* block) { return block != nullptr && block->parent == scope; };
  using BlockPtr = std::shared_ptr<const doc::Block>;
  before.content().blocks.diff(later.content().blocks, same_record<doc::Block>,
                               [&](doc::BlockId id, const BlockPtr* was, const BlockPtr* now) {
                                 const bool in_was = was != nullptr && in_scope(was->get());
                                 const bool in_now = now != nullptr && in_scope(now->get());
                                 if (in_was != in_now) apart = true;
                                 if (in_was) out.blocks.push_back(id);
                               });
  if (apart) return std::nullopt;
  // A pin of the scope: a port of it, or a pin of one of its child blocks.
  const auto pin_in_scope = [&](const doc::Document& d, const doc::Pin* pin) {
    return pin != nullptr && (pin->owner == scope || in_scope(d.block(pin->owner)));
  };
  using PinPtr = std::shared_ptr<const doc::Pin>;
  before.content().pins.diff(later.content().pins, same_record<doc::Pin>,
                             [&](doc::PinId id, const PinPtr* was_at, const PinPtr* now_at) {
                               const doc::Pin* was = was_at != nullptr ? was_at->get() : nullptr;
                               const doc::Pin* now = now_at != nullptr ? now_at->get() : nullptr;
                               const bool in_was = pin_in_scope(before, was);
                               const bool in_now = pin_in_scope(later, now);
                               if (!in_was && !in_now) return;
                               if (!in_was || !in_now || was->owner != now->owner) apart = true;
                               out.pins.push_back(id);
                             });
  if (apart) return std::nullopt;
  using RoutePtr = std::shared_ptr<const doc::Route>;
  before.content().routes.diff(later.content().routes, same_record<doc::Route>,
                               [&](doc::RouteId id, const RoutePtr* was_at, const RoutePtr* now_at) {
                                 const doc::Route* was = was_at != nullptr ? was_at->get() : nullptr;
                                 const doc::Route* now = now_at != nullptr ? now_at->get() : nullptr;
                                 const bool in_was = was != nullptr && was->owner == scope;
                                 const bool in_now = now != nullptr && now->owner == scope;
                                 if (!in_was && !in_now) return;
                                 if (!in_was || !in_now || was->from != now->from || was->to != now->to) apart = true;
                                 out.routes.push_back(id);
                                 if (routes_now != nullptr) routes_now->push_back(now);
                               });
  if (apart) return std::nullopt;
  return out;
}

ScopeChanges joined(const ScopeChanges& a, const ScopeChanges& b) {
  const auto join = [](const auto& x, const auto& y) {
    std::remove_cvref_t<decltype(x)> out;
    out.reserve(x.size() + y.size());
    std::ranges::set_union(x, y, std::back_inserter(out));
    out.erase(std::ranges::unique(out).begin(), out.end());
    return out;
  };
  return {join(a.blocks, b.blocks), join(a.pins, b.pins), join(a.routes, b.routes)};
}

std::shared_ptr<FrameBase> frame_base_over(const ScopeView& view, const doc::Document& laid, bool make) {
  std::shared_ptr<FrameBase>& kept = view.presentation.routes.frame_base;
  if (kept && kept->scope == view.scope_key()) {
    if (kept->laid.stamp() == laid.stamp() && kept->laid_count == view.presentation.routes.laid_count) return kept;
    if (take_over(*kept, view, laid)) return kept;
  }
  kept.reset();
  if (!make || !windows_pay(view)) return nullptr;
  kept = make_base(view, laid);
  return kept;
}

void rebase_after_commit(const ScopeView& view, const doc::Document& laid, std::span<const edit::SolvedRoute> answers) {
  std::shared_ptr<FrameBase>& kept = view.presentation.routes.frame_base;
  if (!windows_pay(view)) return;
  const doc::Document& now = view.read().doc;
  if (kept && kept->scope == view.scope_key() && kept->laid.stamp() == laid.stamp()) {
    std::size_t rewrites = 0;
    for (const auto& [id, corners] : answers)
      if (const doc::Route* record = now.route(id); record != nullptr && record->waypoints != corners) ++rewrites;
    if (rewrites <= most_changed(*kept)) return;
  } else {
    const std::optional<ScopeChanges> changes = scope_changes(view.scope_key(), laid, now);
    if (!changes || changes->blocks.empty()) return;
  }
  // The base this commit's solve was made on, from the same records, is
  // worked out again for the answers where nothing else holds it.
  if (!kept || kept.use_count() != 1 || !rerecord(*kept, view, laid, answers)) kept = make_base(view, laid, answers);
  // Made by a commit, it serves the commits after it first: what they ask
  // of the wires is worked out with the rest of it, not by the next one.
  if (kept) learn_for_commits(*kept, view.presentation.routes.geometry);
}

void compare_after_fold(presentation::Presentation& presentation, const doc::Document& folded) {
  const std::shared_ptr<FrameBase>& kept = presentation.routes.frame_base;
  if (!kept || kept.use_count() != 1) return;
  FrameBase& b = *kept;
  if (change_count(b.carried) <= most_changed(b) || b.laid.stamp() == folded.stamp()) return;
  if (std::optional<ScopeChanges> carried = carried_into(b, folded)) b.ahead = FrameBase::Ahead{folded, std::move(*carried)};
}

void find_elbows(FrameBase& b) {
  if (b.elbows_found) return;
  b.elbows_found = true;
  const std::vector<AnchoredRoute>& anchored = b.anchored.wires;
  router::WindowRouter lattice(b.lattice, router::RouterNGBuilder{});
  const auto is_node = [&](router::Point p) { return lattice.is_node(p); };
  b.elbows.clear();
  b.elbow_at.assign(anchored.size() + 1, 0);
  if (lattice.over_budget()) return;
  const auto in_place = [](const doc::Route&, doc::GridPoint p) { return p; };
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    const auto kept_corner = [&](doc::RouteId, std::size_t w) {
      return !b.exclusion(i) || !b.exclusion(i)->ordinals.contains(w);
    };
    off_lattice_elbows_of(b.anchored, anchored[i], is_node, kept_corner, in_place, b.elbows);
    b.elbow_at[i + 1] = static_cast<std::uint32_t>(b.elbows.size());
  }
}

const std::vector<router::Point>& sorted_points(FrameBase& b) {
  if (!b.points_sorted) {
    b.points_sorted = true;
    base::reserve_now(b.points, b.point_count);
    b.points = b.lattice->points();
    router::sort_points(b.points);
  }
  return b.points;
}

void learn_for_commits(FrameBase& b, const std::unordered_map<doc::RouteId, RouteGeometry>& geometry) {
  if (b.commit_facts) return;
  b.commit_facts = true;
  const std::size_t count = b.anchored.wires.size();
  b.stores_drawn.assign(count, 0);
  b.laid_as_drawn.assign(count, 0);
  static const RouteGeometry none{};
  for (std::size_t i = 0; i < count; ++i) {
    const auto it = geometry.find(b.anchored.wires[i].route);
    learn_for_commits(b, i, it != geometry.end() ? it->second : none);
  }
}

}  // namespace quernel::editor::widget
