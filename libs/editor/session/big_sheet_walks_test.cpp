// Seeded walks of ordinary commits on the big samples (25 x 25 and 50 x 50,
// settled and as built, opened at their enclosing block), where a commit
// solves its wires on windows of the lattice and pins get hemmed in by the
// blocks moved beside them: moves of one to three blocks by one or several
// cells, pin drags, resizes, new wires, deletes, pastes (often onto the
// wires between the blocks), undo and redo (`RandomCommits`).
// After every commit the refresh lays no scope whole; no wire runs through
// a block; on a settled sheet every wire stores the corners it is drawn
// with and a settling pass writes nothing; a pin drag's last frame draws
// what its release lays, a held slot included; now and then, and
// at the end, the session draws what a new session over its document
// draws.
//
// The walks here are kept short for the sanitizer build. Setting
// QUERNEL_LONG_WALKS=N runs N commits on each of eight seeds per sample
// instead (e.g. 400 in a release build: a few minutes), and
// QUERNEL_LONG_WALK_SEED=K (0 to 7) only the K-th of them, so that the seeds
// can run in processes of their own.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/edit/move_conflicts.h"
#include "editor/edit/moving.h"
#include "editor/path.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/author_wire.h"
#include "editor/session/testing/drawn_lines.h"
#include "editor/session/testing/laid_in_full.h"
#include "editor/session/testing/pin_drag_release.h"
#include "editor/session/testing/random_commits.h"
#include "editor/session/testing/random_picks.h"
#include "editor/session/testing/stored_corners.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/lay/materialize_changes.h"
#include "editor/widget/solve/settle_corners.h"
#include "editor/widget/view/wire_ends.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/changed_scopes.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_route.h"
#include "editor/widget/wires/wire_detour.h"
#include "editor/widget/wires/wire_loops.h"
#include "editor/widget/wires/materialize_promote.h"
#include "store/document_nonce.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

using editor::testing::cells_text;


// The first wire of the scope drawn through the inside of a block where a
// way round exists, as text, or nothing. A block that covers one of the
// wire's anchors inside (a pin it covers) cannot be kept out and is not
// asked; one whose edge only touches an anchor can, and is. A pin boxed in
// on every side by blocks a paste left touching it has no way round.
std::optional<std::string> wire_through_a_block(Scene& scene) {
  const widget::Drawing d = scene.drawing();
  const doc::DocView read = d.read();
  const widget::Obstacles obstacles(shape::obstacle_rects_overridden(d.routing_shapes(), {}));
  // A leg the way round leaves aslant is one it found no path for (a pin
  // boxed in by blocks on every side): the router lays that one as it can.
  const auto has_way_round = [&](const presentation::RouteGeometry& g) {
    const std::vector<router::Point> drawn = widget::drawn_corners(g);
    const std::vector<router::Point> around = widget::around_obstacles(drawn, obstacles);
    for (std::size_t i = 1; i < around.size(); ++i)
      if (around[i - 1].x != around[i].x && around[i - 1].y != around[i].y) return false;
    return widget::legs_inside(around, obstacles) < widget::legs_inside(drawn, obstacles);
  };
  std::vector<std::pair<doc::BlockId, doc::GridRect>> blocks;
  for (const doc::BlockId b : child_blocks(read.doc, read.index, d.scope())) blocks.emplace_back(b, read.doc.block(b)->rect);
  for (const doc::RouteId id : d.scope_route_ids()) {
    const presentation::RouteGeometry* g = d.presentation.route(id);
    if (g == nullptr) continue;
    for (const auto& [block, r] : blocks) {
      const std::int64_t x0 = r.top_left.x, y0 = r.top_left.y;
      const std::int64_t x1 = x0 + r.size.w, y1 = y0 + r.size.h;
      const auto covers = [&](doc::GridPoint p) { return x0 < p.x && p.x < x1 && y0 < p.y && p.y < y1; };
      if (covers(g->start) || covers(g->end)) continue;
      for (const auto& [k, e] : g->edges) {
        const std::int64_t xa = std::min(e.start.x, e.end.x), xb = std::max(e.start.x, e.end.x);
        const std::int64_t ya = std::min(e.start.y, e.end.y), yb = std::max(e.start.y, e.end.y);
        const bool through = ya == yb ? (y0 < ya && ya < y1 && xa < x1 && x0 < xb)
                                      : (x0 < xa && xa < x1 && ya < y1 && y0 < yb);
        if (!through || !has_way_round(*g)) continue;
        std::vector<doc::GridPoint> stored;
        for (const doc::Waypoint& w : read.doc.route(id)->waypoints) stored.push_back(w.pos);
        return fmt::format("r{} runs ({},{})-({},{}) through b{} at ({},{}), storing {}", id.value, e.start.x,
                           e.start.y, e.end.x, e.end.y, block.value, x0, y0, cells_text(stored));
      }
    }
  }
  return std::nullopt;
}

// The first wire of the scope that runs back along a stretch of a line it
// ran along before (its drawn corners, hops left out), as text, or nothing.
std::optional<std::string> wire_over_itself(Scene& scene) {
  const widget::Drawing d = scene.drawing();
  for (const doc::RouteId id : d.scope_route_ids()) {
    const presentation::RouteGeometry* g = d.presentation.route(id);
    if (g == nullptr) continue;
    const std::vector<router::Point> corners = widget::drawn_corners(*g);
    const auto loop = widget::first_loop(corners);
    if (!loop) continue;
    std::vector<doc::GridPoint> drawn;
    for (const router::Point p : corners) drawn.push_back(widget::to_grid(p));
    return fmt::format("r{} runs legs {} and {} along one line: drawn {}", id.value, loop->second, loop->first,
                       cells_text(drawn));
  }
  return std::nullopt;
}

using DrawnEdges = std::map<doc::RouteId, presentation::IdMap<presentation::RouteEdge>>;

// Every wire's edges in the scope as the drawing (or the session) draws them.
DrawnEdges drawn_edges(const widget::Drawing& d) {
  DrawnEdges out;
  for (const doc::RouteId id : d.scope_route_ids())
    if (const presentation::RouteGeometry* g = d.presentation.route(id)) out.emplace(id, g->edges);
  return out;
}
DrawnEdges drawn_edges(Scene& scene) { return drawn_edges(scene.drawing()); }

// The first wire two drawings draw apart, as text; nothing when alike.
std::string first_apart(const DrawnEdges& a, const DrawnEdges& b) {
  const auto text = [](const DrawnEdges& d, doc::RouteId id) {
    const auto it = d.find(id);
    if (it == d.end()) return std::string("nothing");
    std::string out;
    for (const auto& [edge, e] : it->second) out += fmt::format("({},{})-({},{}) ", e.start.x, e.start.y, e.end.x, e.end.y);
    return out;
  };
  for (const auto& [id, edges] : a)
    if (!b.contains(id) || !(b.at(id) == edges)) return fmt::format("r{}: {}against {}", id.value, text(a, id), text(b, id));
  for (const auto& [id, edges] : b)
    if (!a.contains(id)) return fmt::format("r{}: nothing against {}", id.value, text(b, id));
  return {};
}

// What the refresh that brings a session up to its document laid, told by
// its spans: the scopes it laid whole, the times it built a scope's router
// for the wires that need one, the wires it laid again from their corners
// and those it laid off the lattice.
struct RefreshWork {
  int whole = 0;
  int routers = 0;
  std::int64_t straightened = 0;
  std::int64_t off_lattice = 0;
};

RefreshWork refresh_work(Scene& scene) {
  trace::RecordingSubscriber recorded;
  {
    trace::ScopedSubscriber on(recorded);
    (void)scene.drawing();
  }
  RefreshWork out;
  const auto routes = [](const trace::Record& r) {
    const trace::OwnedValue* n = r.field("routes");
    return n != nullptr && std::holds_alternative<std::int64_t>(*n) ? std::get<std::int64_t>(*n) : 0;
  };
  for (const trace::Record& r : recorded.records()) {
    if (r.kind != trace::Record::Kind::Enter) continue;
    out.whole += r.text == "anchors";
    out.routers += r.text == "route_deferred";
    if (r.text == "straighten") out.straightened += routes(r);
    if (r.text == "off_lattice") out.off_lattice += routes(r);
  }
  return out;
}

// Whether a wire of the scope has a leg the refresh can lay only by a
// search on the scope's router: one that does not lay straight from the
// wire's stored corners, between two cells the router's lattice holds, as
// a whole refresh builds that lattice (every deferred wire's ends and every
// stored corner as points).
bool a_leg_needs_a_search(Scene& scene) {
  const widget::Drawing d = scene.drawing();
  const doc::Document& doc = d.read().doc;
  const std::vector<doc::RouteId> ids = d.scope_route_ids();
  const std::vector<widget::WireEndCells> ends = widget::wire_end_cells(d, ids);
  const widget::Obstacles obstacles(shape::obstacle_rects_overridden(d.routing_shapes(), {}));
  const auto chain_of = [&](const doc::Route& route, widget::Anchors cells, bool routed) {
    std::vector<router::Point> chain{widget::to_router(cells.start)};
    for (const doc::Waypoint& w : route.waypoints)
      if (!routed || !obstacles.covers(widget::to_router(w.pos))) chain.push_back(widget::to_router(w.pos));
    chain.push_back(widget::to_router(cells.end));
    return chain;
  };
  std::vector<std::pair<const doc::Route*, widget::Anchors>> deferred;
  std::vector<router::Point> points;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const doc::Route* route = doc.route(ids[i]);
    const std::optional<widget::Anchors> cells = ends[i].both();
    if (route == nullptr || !cells || widget::lays_without_router(chain_of(*route, *cells, false), obstacles)) continue;
    deferred.emplace_back(route, *cells);
    points.push_back(widget::to_router(cells->start));
    points.push_back(widget::to_router(cells->end));
  }
  for (const doc::RouteId id : ids)
    for (const doc::Waypoint& w : doc.route(id)->waypoints) points.push_back(widget::to_router(w.pos));
  const router::ClosedRouter router = d.build_router_within(std::nullopt, {}, points);
  for (const auto& [route, cells] : deferred) {
    const std::vector<router::Point> chain = chain_of(*route, cells, true);
    for (std::size_t k = 1; k < chain.size(); ++k)
      if (chain[k - 1] != chain[k] && !widget::lays_straight(chain[k - 1], chain[k], obstacles) &&
          router.lattice().node_of(chain[k - 1]) && router.lattice().node_of(chain[k]))
        return true;
  }
  return false;
}

// A walk of random commits on one session, checked after each.
class Walk {
 public:
  Walk(const Scene& start, std::uint32_t seed, bool settled, int pastes_first = 0)
      : scene_(start), commits_(scene_, seed), settled_(settled) {
    commits_.pastes_first = pastes_first;
    commits_.pin_frame = [this](widget::Drawing& d, doc::PinId pin, doc::PinSlot slot) {
      // Whether the release would move the pin is the release's to show.
      (void)d.suppose_pin_drag(pin, slot);
      framed_ = drawn_edges(d);
    };
    // A move's last frame, a drop onto a taken place among them: the frame
    // tells whether the release moves the blocks, and draws what it lays.
    commits_.drag_frame = [this](widget::Drawing& d, std::span<const ShapeId> moved, geom::Vec2 by) {
      std::vector<widget::Move> moves;
      for (const ShapeId id : moved) moves.emplace_back(id, by);
      const doc::DocStamp was = scene_.document.stamp();
      lands_ = std::pair(d.suppose_drag(moves), was);
      framed_ = drawn_edges(d);
    };
    // Laid whole once, for the refreshes after the commits to follow.
    (void)scene_.drawing();
  }

  void run(int commits) {
    for (int i = 0; i < commits && !::testing::Test::HasFailure(); ++i) {
      framed_.reset();
      lands_.reset();
      const std::string what = fmt::format("commit {}: {}", i, commits_.step());
      check(what, i % 25 == 24 || i + 1 == commits);
    }
  }

 private:
  void check(const std::string& what, bool afresh) {
    // The refresh after a commit lays again what the commit changed, with
    // the wires that need the router, but never a scope whole, unless the
    // commit rewrote much of it (the first on a sheet as built stores
    // every wire's corners).
    std::size_t rewritten = 0;
    if (const auto& laid = scene_.presentation.routes.laid)
      rewritten = widget::changed_scopes(*laid, scene_.document).routes.size();
    const RefreshWork work = refresh_work(scene_);
    if (!widget::lays_whole(rewritten, scene_.drawing().scope_route_ids().size())) {
      EXPECT_EQ(work.whole, 0) << what << ": the refresh laid a scope whole";
      // The scope's router only for a leg that needs it (a leg that stays
      // off the lattice is laid without it).
      if (work.routers > 0) {
        EXPECT_TRUE(a_leg_needs_a_search(scene_)) << what << ": the refresh built the scope's router for no search";
      }
    }
    if (framed_) {
      EXPECT_EQ(first_apart(*framed_, drawn_edges(scene_)), "") << what << ": the drag's last frame drew otherwise";
    }
    if (lands_) {
      EXPECT_EQ(lands_->first, scene_.document.stamp() != lands_->second)
          << what << ": the frame answered " << lands_->first << " but the move " << (lands_->first ? "stayed" : "landed");
    }
    const std::optional<std::string> through = wire_through_a_block(scene_);
    EXPECT_FALSE(through) << what << ": " << *through;
    const std::optional<std::string> over = wire_over_itself(scene_);
    EXPECT_FALSE(over) << what << ": " << *over;
    if (settled_) editor::testing::expect_settled(scene_, what);
    if (afresh) {
      Scene fresh;
      fresh.document = scene_.document;
      fresh.scopes = scene_.scopes;
      EXPECT_TRUE(drawn_edges(scene_) == drawn_edges(fresh)) << what << ": a new session draws otherwise";
    }
  }

  Scene scene_;
  editor::testing::RandomCommits commits_;
  bool settled_;
  std::optional<DrawnEdges> framed_;
  // A drag frame's answer, and the document's stamp before the release.
  std::optional<std::pair<bool, doc::DocStamp>> lands_;
};

// The n x n sample, settled or as built, in a session at its enclosing
// block; made once each.
const Scene& sample(std::uint64_t n, bool settled) {
  static std::map<std::pair<std::uint64_t, bool>, Scene> made;
  const auto key = std::pair(n, settled);
  if (const auto it = made.find(key); it != made.end()) return it->second;
  doc::Document grid = *doc::fixtures::scale::build_scale(n);
  if (settled) grid = *widget::settle_corners(std::move(grid));
  return made.emplace(key, *lowered_scene(grid)).first->second;
}

int long_walks() {
  const char* set = std::getenv("QUERNEL_LONG_WALKS");
  return set == nullptr ? 0 : std::max(0, std::atoi(set));
}

struct WalkCase {
  std::uint64_t n;
  bool settled;
  std::uint32_t seed;
  int commits;
};

// The one seed of the eight a long run is held to, if any.
std::optional<std::uint32_t> long_walk_seed() {
  const char* set = std::getenv("QUERNEL_LONG_WALK_SEED");
  if (set == nullptr) return std::nullopt;
  return static_cast<std::uint32_t>(std::clamp(std::atoi(set), 0, 7));
}

void walk_all(const std::vector<WalkCase>& cases) {
  const int commits = long_walks();
  const std::optional<std::uint32_t> only = long_walk_seed();
  for (const WalkCase& c : cases) {
    for (std::uint32_t seed = c.seed; seed < (commits > 0 ? c.seed + 8 : c.seed + 1); ++seed) {
      if (commits > 0 && only && seed != c.seed + *only) continue;
      SCOPED_TRACE(fmt::format("{}x{} {}, seed {}", c.n, c.n, c.settled ? "settled" : "as built", seed));
      Walk(sample(c.n, c.settled), seed, c.settled).run(commits > 0 ? commits : c.commits);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A block moved beside its neighbour on the row, two cells short of it:
// the router grows no channel from its output pin, whose wire ran to a
// corner beyond the block, and the leg took the plain L path straight
// through the block. The commit lays it round instead.
TEST(BigSheetWalks, AWireFromAHemmedInPinIsNotLeftThroughItsBlock) {
  for (const bool settled : {false, true}) {
    SCOPED_TRACE(settled ? "settled" : "as built");
    Scene scene = sample(25, settled);
    const ShapeId moved[] = {ShapeId::rect(doc::BlockId{162})};
    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(moved, {75, 0}); }));
    ASSERT_EQ(scene.document.block(doc::BlockId{162})->rect.top_left, (doc::GridPoint{165, 96}));
    const std::optional<std::string> through = wire_through_a_block(scene);
    EXPECT_FALSE(through) << *through;
    Scene fresh;
    fresh.document = scene.document;
    fresh.scopes = scene.scopes;
    EXPECT_TRUE(drawn_edges(scene) == drawn_edges(fresh));
  }
}

// A paste on 25 x 25 (as built, seed 4, commit 255) lands a block just above
// a pin of the block beside it: the pin is left in a pocket open only
// downwards, between that block, the pasted one and two more, and its wire
// ran straight up through the pasted block. The way round leaves the pocket
// farther from the leg than the near search looks; it is found all the same.
TEST(BigSheetWalks, AWireFromAPinBoxedInByAPasteIsLaidRoundTheBlock) {
  const widget::Obstacles obstacles({{304, 128, 312, 136},
                                     {320, 126, 328, 134},
                                     {304, 144, 312, 152},
                                     {320, 144, 331, 154},
                                     {304, 160, 312, 168},
                                     {320, 160, 328, 168},
                                     {307, 153, 315, 161},
                                     {311, 140, 319, 148}});
  const std::vector<router::Point> stored{router::point(329, 131), router::point(330, 131), router::point(330, 137),
                                          router::point(317, 137), router::point(317, 149), router::point(319, 149)};
  ASSERT_EQ(widget::legs_inside(stored, obstacles), 1u);
  const std::vector<router::Point> around = widget::around_obstacles(stored, obstacles);
  EXPECT_EQ(widget::legs_inside(around, obstacles), 0u) << ::testing::PrintToString(around);
  EXPECT_EQ(around.front(), stored.front());
  EXPECT_EQ(around.back(), stored.back());
}

// r1370 leaves p430 (b96, East 1) at the anchor (313,53). b97, moved to
// (313,46) (or six cells lower), stands with its west side on the anchor's
// column and the anchor's row between its top and bottom: a block that
// touches the anchor with an edge, not one that covers it. The wire is
// laid round it, not into it, and the drag's last frame draws what the
// commit draws.
TEST(BigSheetWalks, AWireIsLaidRoundABlockWhoseSideStandsOnItsAnchor) {
  const ShapeId b97 = ShapeId::rect(doc::BlockId{97});
  const ShapeId moved[] = {b97};
  const struct {
    bool settled;
    geom::Vec2 by;
  } cases[] = {{false, {-105, -30}}, {true, {-105, -30}}, {true, {-105, 60}}};
  for (const auto& [settled, by] : cases) {
    SCOPED_TRACE(fmt::format("{}, by ({}, {})", settled ? "settled" : "as built", by.x, by.y));
    Scene scene = sample(25, settled);
    std::map<doc::RouteId, std::vector<editor::testing::Stroke>> framed;
    {
      widget::Drawing view = scene.drawing();
      const widget::Move moves[] = {{b97, by}};
      (void)view.suppose_drag(moves);
      framed = editor::testing::drawn_pictures(view);
    }
    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(moved, by); }));
    ASSERT_EQ(scene.document.block(doc::BlockId{97})->rect.top_left.x, 313);
    const std::optional<std::string> through = wire_through_a_block(scene);
    EXPECT_FALSE(through) << *through;
    const auto released = editor::testing::drawn_pictures(scene.drawing());
    for (const auto& [id, strokes] : released)
      EXPECT_EQ(editor::testing::strokes_text(framed[id]), editor::testing::strokes_text(strokes))
          << "r" << id.value << ": the last frame draws otherwise than the commit";
  }
}

// A pin drag's last frame draws what its release commits. p80 stands at
// West 1 of b9, p79 at West 0: dragged to West 0, the release leaves p80
// and r64 where they are, and so does the frame, which says the release
// moves nothing; dragged to a free slot, the frame lays the pin's wire
// through every corner it stores, as the release's rider does.
TEST(BigSheetWalks, APinDragFrameDrawsWhatItsReleaseCommits) {
  const doc::PinId p80{80};
  const struct {
    bool settled;
    doc::PinSlot slot;
  } cases[] = {{false, {doc::PinSide::West, 0}},
               {true, {doc::PinSide::West, 0}},
               {true, {doc::PinSide::West, 2}},
               {true, {doc::PinSide::East, 2}}};
  for (const auto& [settled, slot] : cases) {
    SCOPED_TRACE(fmt::format("{}, p80 to {} {}", settled ? "settled" : "as built",
                             slot.side == doc::PinSide::East ? "East" : "West", slot.offset));
    Scene scene = sample(25, settled);
    ASSERT_EQ(scene.document.pin(p80)->slot, (doc::PinSlot{doc::PinSide::West, 1}));
    const std::optional<std::string> differs = editor::testing::pin_drag_differs_from_release(scene, p80, slot);
    EXPECT_FALSE(differs) << *differs;
    EXPECT_EQ(scene.document.pin(p80)->slot.offset, slot.offset == 0 ? 1u : 2u);
  }
}

// The settled 50 x 50 sample, two copied blocks pasted eight cells to the
// left, onto the wires that run between the blocks, then two one-block
// moves elsewhere. The pasted blocks cover the anchors of wires that then
// need the router, which answers each leg from a covered anchor with its
// plain L path: those were laid by laying the whole scope again, at every
// refresh for the rest of the session. Now each refresh lays what its
// commit changed, builds no router, and draws what a whole refresh draws.
// (Named for the walks: it shares their process and their sample.)
TEST(BigSheetWalks, CommitsOn50x50AfterAPasteOntoWiresRefreshOnlyWhatTheyChange) {
  Scene scene = sample(50, true);
  (void)scene.drawing();
  const auto block = [](std::uint32_t row, std::uint32_t column) { return doc::BlockId{2 + row * 50 + column}; };
  const edit::Target copied[] = {block(10, 10), block(10, 11)};
  const auto text = copy_selection(scene, copied).to_json();
  ASSERT_TRUE(text);
  const auto expect_cheap = [&](const std::string& what, std::int64_t most_straightened) {
    const RefreshWork work = refresh_work(scene);
    EXPECT_EQ(work.whole, 0) << what << ": a scope laid whole";
    EXPECT_EQ(work.routers, 0) << what << ": a router built";
    EXPECT_LE(work.straightened, most_straightened) << what;
    const std::vector<std::string> differences = editor::testing::geometry_differences(scene);
    EXPECT_TRUE(differences.empty()) << what << ": " << differences.size() << " wires differ, first "
                                     << differences.front();
    return work;
  };
  ASSERT_TRUE(paste_text(scene, *text, doc::GridVec{-8, 0}, store::DocumentNonce{1}));
  const RefreshWork pasted = expect_cheap("the paste", 100);
  EXPECT_GT(pasted.off_lattice, 0) << "the paste left wires that need the router";
  for (const auto& [moved, by] : {std::pair(block(20, 20), geom::Vec2{15, 0}), std::pair(block(30, 5), geom::Vec2{0, 15})}) {
    const ShapeId shapes[] = {ShapeId::rect(moved)};
    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(shapes, by); }));
    const RefreshWork work = expect_cheap(fmt::format("the move of b{}", moved.value), 40);
    EXPECT_EQ(work.off_lattice, 0) << "the move of b" << moved.value << " laid the paste's wires again";
  }
}

// A drop onto a taken place: on the 50 x 50 sample as built, b435 dragged
// 12 cells right (and other offsets) would land on its neighbour. The frame
// says its release moves nothing and draws the wires where they stay; the
// release (`move_shapes`) leaves the document as it was.
TEST(BigSheetWalks, ADropOntoATakenPlaceIsFramedAsTheReleaseLeavesIt) {
  const ShapeId b435 = ShapeId::rect(doc::BlockId{435});
  const geom::Vec2 drops[] = {{180.0f, 0.0f}, {0.0f, 150.0f}, {0.0f, 180.0f}, {210.0f, 0.0f}, {450.0f, 0.0f}};
  Scene scene = sample(50, false);
  for (const geom::Vec2 by : drops) {
    SCOPED_TRACE(fmt::format("by ({}, {})", by.x, by.y));
    const ShapeId moved[] = {b435};
    DrawnEdges framed;
    {
      widget::Drawing view = scene.drawing();
      ASSERT_FALSE(edit::move_conflicts(view.read(), moved, edit::Moving::Group, by.x, by.y).empty());
      const widget::Move moves[] = {{b435, by}};
      EXPECT_FALSE(view.suppose_drag(moves));
      EXPECT_TRUE(view.resolved_routes.empty());
      framed = drawn_edges(view);
    }
    const doc::DocStamp was = scene.document.stamp();
    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(moved, by); }));
    EXPECT_EQ(scene.document.stamp(), was);
    EXPECT_TRUE(framed == drawn_edges(scene));
  }
}

TEST(BigSheetWalks, CommitsOn25x25) {
  walk_all({{25, false, 1, 30}, {25, true, 6, 30}});
}

// Many pastes onto the sheet's wires first, then mixed edits on: each
// commit checked as every walk's is. A long run pastes 60 times first.
TEST(BigSheetWalks, ManyPastesThenEditsOn25x25) {
  const int commits = long_walks();
  const std::optional<std::uint32_t> only = long_walk_seed();
  for (const bool settled : {false, true}) {
    const std::uint32_t first = settled ? 3u : 2u;
    for (std::uint32_t seed = first; seed < (commits > 0 ? first + 8 : first + 1); ++seed) {
      if (commits > 0 && only && seed != first + *only) continue;
      SCOPED_TRACE(fmt::format("{}, seed {}", settled ? "settled" : "as built", seed));
      Walk(sample(25, settled), seed, settled, commits > 0 ? 60 : 16).run(commits > 0 ? commits : 24);
      if (HasFailure()) return;
    }
  }
}

TEST(BigSheetWalks, CommitsOn50x50) {
  walk_all({{50, false, 1, 10}, {50, true, 1, 6}});
}

}  // namespace
}  // namespace quernel::editor::session
