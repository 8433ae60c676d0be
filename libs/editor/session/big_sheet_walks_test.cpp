// Seeded walks of ordinary commits on the big samples (25 x 25 and 50 x 50,
// settled and as built, opened at their enclosing block), where a commit
// solves its wires on windows of the lattice and pins get hemmed in by the
// blocks moved beside them: moves of one to three blocks by one or several
// cells, pin moves, resizes, new wires, deletes, pastes, undo and redo.
// After every commit no wire runs through a block; on a settled sheet every
// wire stores the corners it is drawn with and a settling pass writes
// nothing; now and then, and at the end, the session draws what a new
// session over its document draws.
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
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "doc/pin_slot.h"
#include "editor/edit/move_conflicts.h"
#include "editor/edit/resize.h"
#include "editor/path.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/author_wire.h"
#include "editor/session/testing/drawn_lines.h"
#include "editor/session/testing/pin_drag_release.h"
#include "editor/session/testing/random_picks.h"
#include "editor/session/testing/stored_corners.h"
#include "editor/shape/world_rect.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/settle_corners.h"
#include "editor/widget/wires/wire_detour.h"
#include "geom/grid.h"
#include "store/document_nonce.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

using editor::testing::cells_text;

// The first wire of the scope drawn through the inside of a block, as
// text, or nothing. A block that covers one of the wire's anchors inside
// (a pin it covers) cannot be kept out and is not asked; one whose edge
// only touches an anchor can, and is.
std::optional<std::string> wire_through_a_block(Scene& scene) {
  const widget::Drawing d = scene.drawing();
  const doc::DocView read = d.read();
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
        if (!through) continue;
        std::vector<doc::GridPoint> stored;
        for (const doc::Waypoint& w : read.doc.route(id)->waypoints) stored.push_back(w.pos);
        return fmt::format("r{} runs ({},{})-({},{}) through b{} at ({},{}), storing {}", id.value, e.start.x,
                           e.start.y, e.end.x, e.end.y, block.value, x0, y0, cells_text(stored));
      }
    }
  }
  return std::nullopt;
}

// Every wire's edges in the scope as the session draws them.
std::map<doc::RouteId, presentation::IdMap<presentation::RouteEdge>> drawn_edges(Scene& scene) {
  const widget::Drawing d = scene.drawing();
  std::map<doc::RouteId, presentation::IdMap<presentation::RouteEdge>> out;
  for (const doc::RouteId id : d.scope_route_ids())
    if (const presentation::RouteGeometry* g = d.presentation.route(id)) out.emplace(id, g->edges);
  return out;
}

// A walk of random commits on one session, checked after each.
class Walk {
 public:
  Walk(const Scene& start, std::uint32_t seed, bool settled) : scene_(start), picks_(seed), settled_(settled) {}

  void run(int commits) {
    for (int i = 0; i < commits && !::testing::Test::HasFailure(); ++i) {
      const std::string what = fmt::format("commit {}: {}", i, step());
      check(what, i % 25 == 24 || i + 1 == commits);
    }
  }

 private:
  int pick(int n) { return picks_.pick(n); }

  std::vector<doc::BlockId> blocks() {
    const widget::Drawing d = scene_.drawing();
    const doc::DocView read = d.read();
    return child_blocks(read.doc, read.index, d.scope());
  }
  std::vector<ShapeId> some_blocks(int most) {
    std::vector<ShapeId> out;
    for (const doc::BlockId b : picks_.some_of(blocks(), most)) out.push_back(ShapeId::rect(b));
    return out;
  }
  std::vector<doc::PinId> pins_of(doc::BlockId b) {
    const widget::Drawing d = scene_.drawing();
    std::vector<doc::PinId> out;
    for (const auto& [id, pin] : d.block_pins(b)) out.push_back(id);
    return out;
  }
  // One to five cells either way, often one.
  float offset() {
    const int cells = pick(2) == 0 ? 1 : 1 + pick(5);
    return geom::grid::cells_to_px(pick(2) == 0 ? cells : -cells);
  }

  template <class Operation>
  std::string commit(std::string what, Operation&& op) {
    past_.push_back(scene_.document);
    future_.clear();
    EXPECT_TRUE(scene_.commit(std::forward<Operation>(op))) << what;
    return what;
  }

  // One random commit (or undo, or redo); what it was.
  std::string step() {
    const int kind = pick(20);
    if (kind < 10) {
      const std::vector<ShapeId> some = some_blocks(1 + pick(3));
      geom::Vec2 by{offset(), offset()};
      if (pick(3) == 0) by.x = 0;
      else if (pick(2) == 0) by.y = 0;
      {
        const widget::Drawing d = scene_.drawing();
        const auto moving = some.size() == 1 ? edit::Moving::Alone : edit::Moving::Group;
        if (!edit::move_conflicts(d.read(), some, moving, by.x, by.y).empty()) return "a refused move";
      }
      std::string what = "move of";
      for (const ShapeId s : some) what += fmt::format(" b{}", s.number());
      return commit(what + fmt::format(" by ({}, {})", by.x, by.y),
                    [&](widget::Drawing& d) { d.move_shapes(some, by); });
    }
    if (kind == 10 || kind == 11) {
      const doc::BlockId b = *some_blocks(1).front().block();
      const std::vector<doc::PinId> pins = pins_of(b);
      if (pins.empty()) return "no pin";
      const doc::PinId pin = picks_.one_of(pins);
      const doc::PinSlot slot{pick(2) == 0 ? doc::PinSide::West : doc::PinSide::East,
                              static_cast<std::uint32_t>(pick(4))};
      return commit(fmt::format("p{} to slot {}", pin.value, slot.offset),
                    [&](widget::Drawing& d) { d.move_pin_snapped(pin, slot); });
    }
    if (kind == 12) {
      const doc::BlockId b = *some_blocks(1).front().block();
      const geom::Rect was = shape::world_rect(scene_.document.block(b)->rect);
      const geom::Rect box{was.min, {was.max.x + picks_.cells(-1, 3), was.max.y + picks_.cells(0, 3)}};
      return commit(fmt::format("resize of b{}", b.value), [&](widget::Drawing& d) {
        d.gesture.author({d.document, d.index}, "resize", [&](doc::DocView view, doc::CommitBuilder& builder) {
          edit::resize(view, edit::ResizeTarget::block(b), box, builder);
        });
      });
    }
    if (kind == 13) {
      const std::vector<ShapeId> two = some_blocks(2);
      if (two.size() < 2) return "no two blocks";
      const std::vector<doc::PinId> from = pins_of(*two[0].block());
      const std::vector<doc::PinId> to = pins_of(*two[1].block());
      if (from.empty() || to.empty()) return "no pins";
      const doc::PinId a = picks_.one_of(from);
      const doc::PinId b = picks_.one_of(to);
      const doc::RouteId id{scene_.document.ids().routes + 1};
      return commit(fmt::format("new wire p{} to p{}", a.value, b.value),
                    [&](widget::Drawing& d) { editor::testing::author_wire(d, a, b, id); });
    }
    if (kind == 14) {
      const std::vector<doc::RouteId> wires = scene_.drawing().scope_route_ids();
      if (wires.empty()) return "no wire";
      const doc::RouteId r = picks_.one_of(wires);
      return commit(fmt::format("delete of r{}", r.value),
                    [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Route{r}); });
    }
    if (kind == 15) {
      const ShapeId b = some_blocks(1).front();
      return commit(fmt::format("delete of b{}", b.number()),
                    [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Shape{b}); });
    }
    if (kind == 16) {
      std::vector<edit::Target> targets;
      for (const ShapeId s : some_blocks(1 + pick(3))) targets.emplace_back(*s.block());
      const auto text = copy_selection(scene_, targets).to_json();
      if (!text) return "nothing copied";
      const doc::GridVec drop{pick(17) - 8, pick(17) - 8};
      past_.push_back(scene_.document);
      future_.clear();
      const std::string what = fmt::format("paste of {} blocks at ({}, {})", targets.size(), drop.x, drop.y);
      EXPECT_TRUE(paste_text(scene_, *text, drop, store::DocumentNonce{1})) << what;
      return what;
    }
    if (kind <= 18) {
      if (past_.empty()) return "nothing to undo";
      future_.push_back(std::move(scene_.document));
      scene_.document = std::move(past_.back());
      past_.pop_back();
      return "undo";
    }
    if (future_.empty()) return "nothing to redo";
    past_.push_back(std::move(scene_.document));
    scene_.document = std::move(future_.back());
    future_.pop_back();
    return "redo";
  }

  void check(const std::string& what, bool afresh) {
    const std::optional<std::string> through = wire_through_a_block(scene_);
    EXPECT_FALSE(through) << what << ": " << *through;
    if (settled_) editor::testing::expect_settled(scene_, what);
    if (afresh) {
      Scene fresh;
      fresh.document = scene_.document;
      fresh.scopes = scene_.scopes;
      EXPECT_TRUE(drawn_edges(scene_) == drawn_edges(fresh)) << what << ": a new session draws otherwise";
    }
  }

  Scene scene_;
  editor::testing::RandomPicks picks_;
  bool settled_;
  std::vector<doc::Document> past_;
  std::vector<doc::Document> future_;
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
      view.suppose_drag(moves);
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

TEST(BigSheetWalks, CommitsOn25x25) {
  walk_all({{25, false, 1, 30}, {25, true, 6, 30}});
}

TEST(BigSheetWalks, CommitsOn50x50) {
  walk_all({{50, false, 1, 10}, {50, true, 1, 6}});
}

}  // namespace
}  // namespace quernel::editor::session
