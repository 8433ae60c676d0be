// Sequences of committed edits on settled grids, each followed by a drag
// previewed over several frames and then committed: after every commit the
// sheet is still settled (a settling pass has nothing to write), every
// wire stores the corners it is drawn with and none runs back over itself,
// and the drag's last frame drew what its commit draws. Pastes of copied
// blocks with their wires join the edits in one test. In another each
// commit's rider is also compared with the full check of every wire.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "doc/pin_slot.h"
#include "editor/edit/describe.h"
#include "editor/edit/resize.h"
#include "editor/gesture/gesture.h"
#include "editor/gesture/vacated_rects.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/author_wire.h"
#include "editor/session/testing/random_picks.h"
#include "editor/session/testing/stored_corners.h"
#include "editor/shape/world_rect.h"
#include "editor/testing/fixture.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/commit_solve.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/solve/routing_ride.h"
#include "editor/widget/solve/settle_corners.h"
#include "editor/widget/solve/testing/deferred_wires.h"
#include "geom/grid.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

// How many frames a drag sends before its release.
constexpr int DRAG_FRAMES = 3;

// The cells a wire is drawn through: its start anchor, then each edge's
// end, repeated points dropped and the middle of three points that run on
// in one direction left out. A point where the wire turns back along its
// line stays, so that a wire doubling back differs from one that does not.
std::vector<doc::GridPoint> drawn_path(const presentation::RouteGeometry& g) {
  std::vector<doc::GridPoint> out;
  const auto push = [&](doc::GridPoint p) {
    if (!out.empty() && out.back() == p) return;
    if (out.size() >= 2) {
      const doc::GridPoint a = out[out.size() - 2];
      const doc::GridPoint b = out.back();
      const bool on_row = a.y == b.y && b.y == p.y && (b.x - a.x > 0) == (p.x - b.x > 0);
      const bool on_column = a.x == b.x && b.x == p.x && (b.y - a.y > 0) == (p.y - b.y > 0);
      if (on_row || on_column) {
        out.back() = p;
        return;
      }
    }
    out.push_back(p);
  };
  push(g.start);
  for (const auto& [id, e] : g.edges) push(e.end);
  return out;
}

using editor::testing::cells_text;

// Whether the path turns back along the line it runs on.
bool runs_back(const std::vector<doc::GridPoint>& path) {
  for (std::size_t i = 2; i < path.size(); ++i) {
    const doc::GridPoint a = path[i - 2], b = path[i - 1], c = path[i];
    if ((a.y == b.y && b.y == c.y) || (a.x == b.x && b.x == c.x)) return true;
  }
  return false;
}

// Every wire of the scope as drawn now, by id.
std::vector<std::pair<doc::RouteId, std::vector<doc::GridPoint>>> drawn_wires(Scene& scene) {
  const widget::Drawing d = scene.drawing();
  std::vector<std::pair<doc::RouteId, std::vector<doc::GridPoint>>> out;
  for (const doc::RouteId id : d.scope_route_ids())
    if (const presentation::RouteGeometry* g = d.presentation.route(id)) out.emplace_back(id, drawn_path(*g));
  return out;
}

// One seeded sequence of edits and drags on a session, checked after every
// commit.
struct Sequence {
  Scene scene_;
  editor::testing::RandomPicks picks_;
  // The kinds of edit drawn from: the first five, or a copy pasted too, or
  // a pin sent to a slot as well.
  int kinds_ = 5;
  // Whether the sheet started settled, and so stays settled: a sheet whose
  // wires store no corners is only checked frame against commit.
  bool settled_sheet_ = true;
  // Asked of each edit once it is authored, before it is sealed; and
  // after each drag's last frame, before the drag is committed.
  std::function<void(const widget::Drawing&, const std::string&)> on_authored_{};
  std::function<void(const std::vector<ShapeId>&, geom::Vec2, const std::string&)> on_last_frame_{};

  void run(int steps) {
    settled("the start");
    for (int i = 0; i < steps; ++i) {
      edit(fmt::format("step {}", i));
      drag(fmt::format("step {} drag", i));
    }
  }

  int pick(int n) { return picks_.pick(n); }
  float cells(int lo, int hi) { return picks_.cells(lo, hi); }

  std::vector<doc::BlockId> blocks() {
    const widget::Drawing d = scene_.drawing();
    const doc::DocView read = d.read();
    return child_blocks(read.doc, read.index, d.scope());
  }
  std::vector<doc::PinId> pins() {
    const widget::Drawing d = scene_.drawing();
    std::vector<doc::PinId> out;
    const doc::DocView read = d.read();
    for (const doc::BlockId b : child_blocks(read.doc, read.index, d.scope()))
      for (const auto& [id, pin] : d.block_pins(b)) out.push_back(id);
    return out;
  }
  // A few distinct blocks of the scope.
  std::vector<ShapeId> some_blocks(int most) {
    std::vector<ShapeId> out;
    for (const doc::BlockId b : picks_.some_of(blocks(), most)) out.push_back(ShapeId::rect(b));
    return out;
  }

  // The invariants of a settled sheet after a commit.
  void settled(const std::string& what) {
    if (!settled_sheet_) return;
    editor::testing::expect_settled(scene_, what, [&](doc::RouteId id, const presentation::RouteGeometry& g) {
      const std::vector<doc::GridPoint> path = drawn_path(g);
      EXPECT_FALSE(runs_back(path)) << what << ": r" << id.value << " runs back over itself: " << cells_text(path);
    });
  }

  template <class Operation>
  void commit(const std::string& what, Operation&& op) {
    ASSERT_TRUE(scene_.commit([&](widget::Drawing& d) {
      op(d);
      if (on_authored_) on_authored_(d, what);
    })) << what;
    settled(what);
  }

  void edit(const std::string& at) {
    const std::vector<ShapeId> some = some_blocks(1 + pick(3));
    if (some.empty()) return;
    const geom::Vec2 by{cells(-8, 8), cells(-8, 8)};
    switch (pick(kinds_)) {
      case 0:
        commit(at + fmt::format(" move of {} blocks by ({}, {})", some.size(), by.x, by.y),
               [&](widget::Drawing& d) { d.move_shapes(some, by); });
        return;
      case 1: {
        const doc::BlockId b = *some.front().block();
        const geom::Rect was = shape::world_rect(scene_.document.block(b)->rect);
        const geom::Rect box{was.min, {was.max.x + cells(-1, 3), was.max.y + cells(0, 3)}};
        commit(at + fmt::format(" resize of b{}", b.value), [&](widget::Drawing& d) {
          d.gesture.author({d.document, d.index}, "resize", [&](doc::DocView view, doc::CommitBuilder& builder) {
            edit::resize(view, edit::ResizeTarget::block(b), box, builder);
          });
        });
        return;
      }
      case 2: {
        const std::vector<doc::PinId> all = pins();
        if (all.size() < 2) return;
        const doc::PinId from = picks_.one_of(all);
        const doc::PinId to = picks_.one_of(all);
        const doc::RouteId id{scene_.document.ids().routes + 1};
        commit(at + fmt::format(" new wire p{} to p{}", from.value, to.value),
               [&](widget::Drawing& d) { editor::testing::author_wire(d, from, to, id); });
        return;
      }
      case 3:
        commit(at + fmt::format(" delete of b{}", some.front().number()),
               [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Shape{some.front()}); });
        return;
      case 6: {
        const std::vector<doc::PinId> all = pins();
        if (all.empty()) return;
        const doc::PinId pin = picks_.one_of(all);
        const doc::PinSlot slot{pick(2) == 0 ? doc::PinSide::West : doc::PinSide::East,
                                static_cast<std::uint32_t>(pick(4))};
        commit(at + fmt::format(" pin p{} to slot {}", pin.value, slot.offset),
               [&](widget::Drawing& d) { d.move_pin_snapped(pin, slot); });
        return;
      }
      case 5: {
        // A copy of the blocks with the wires between them, pasted beside.
        std::vector<edit::Target> targets;
        for (const ShapeId s : some) targets.emplace_back(*s.block());
        const auto text = copy_selection(scene_, targets).to_json();
        ASSERT_TRUE(text.has_value());
        const doc::GridVec drop{pick(17) - 8, pick(17) - 8};
        const std::string what = at + fmt::format(" paste of {} blocks at ({}, {})", some.size(), drop.x, drop.y);
        ASSERT_TRUE(paste_text(scene_, *text, drop, store::DocumentNonce{1})) << what;
        settled(what);
        return;
      }
      default: {
        const std::vector<doc::RouteId> wires = scene_.drawing().scope_route_ids();
        if (wires.empty()) return;
        const doc::RouteId r = picks_.one_of(wires);
        commit(at + fmt::format(" delete of r{}", r.value),
               [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Route{r}); });
        return;
      }
    }
  }

  // A drag of one or two blocks by whole cells, previewed frame by frame on
  // one view and then released.
  void drag(const std::string& at) {
    const std::vector<ShapeId> dragged = some_blocks(1 + pick(2));
    if (dragged.empty()) return;
    const int dx = pick(7) - 3;
    const int dy = pick(7) - 3;
    const std::string what = at + fmt::format(" of {} blocks by ({}, {}) cells", dragged.size(), dx, dy);
    std::vector<std::pair<doc::RouteId, std::vector<doc::GridPoint>>> previewed;
    {
      widget::Drawing view = scene_.drawing();
      for (int f = 1; f <= DRAG_FRAMES; ++f) {
        // Every frame carries the whole offset so far, in whole cells.
        const geom::Vec2 by{geom::grid::cells_to_px(dx * f / DRAG_FRAMES),
                            geom::grid::cells_to_px(dy * f / DRAG_FRAMES)};
        std::vector<widget::Move> moves;
        for (const ShapeId s : dragged) moves.emplace_back(s, by);
        (void)view.suppose_drag(moves);
      }
      for (const doc::RouteId id : view.scope_route_ids())
        if (const presentation::RouteGeometry* g = view.presentation.route(id))
          previewed.emplace_back(id, drawn_path(*g));
    }
    const geom::Vec2 by{geom::grid::cells_to_px(dx), geom::grid::cells_to_px(dy)};
    if (on_last_frame_) on_last_frame_(dragged, by, what);
    std::vector<doc::GridRect> before;
    for (const ShapeId s : dragged) before.push_back(scene_.document.block(*s.block())->rect);
    commit(what, [&](widget::Drawing& d) { d.move_shapes(dragged, by); });
    // A move the edit refuses (it would stack blocks) lands nothing, while
    // the frames showed it: only a drag that landed is compared.
    for (std::size_t i = 0; i < dragged.size(); ++i) {
      const doc::GridRect now = scene_.document.block(*dragged[i].block())->rect;
      if (now.top_left.x != before[i].top_left.x + dx || now.top_left.y != before[i].top_left.y + dy) return;
    }
    const auto committed = drawn_wires(scene_);
    for (const auto& [id, path] : previewed) {
      const auto it = std::find_if(committed.begin(), committed.end(), [&](const auto& w) { return w.first == id; });
      if (it == committed.end()) continue;
      EXPECT_EQ(cells_text(it->second), cells_text(path))
          << what << ": r" << id.value << " is committed elsewhere than its last frame drew it";
    }
  }

};

// Rides where the scope was laid on stored corners: after a refresh, and
// with a drag's frames written over it.
struct RefreshedRides {
  int refreshed = 0;
  int previewed = 0;
};

// The answers of a solve given what the geometry was laid for against the
// full check's: the same, but that the first may leave out deferred wires
// that know what their lay read, which it keeps where the change does not
// reach them and the full check, knowing nothing of that, answers.
void same_answers(const std::vector<edit::SolvedRoute>& given, const std::vector<edit::SolvedRoute>& full,
                  const widget::LaidGeometry& laid, const std::string& what) {
  std::size_t at = 0;
  for (const edit::SolvedRoute& answer : full) {
    if (at < given.size() && given[at].first == answer.first) {
      EXPECT_EQ(given[at].second, answer.second) << what << ": r" << answer.first.value;
      ++at;
      continue;
    }
    EXPECT_TRUE(editor::testing::deferred_with_reach(laid.deferral, answer.first)) << what << ": r" << answer.first.value << " left out";
  }
  EXPECT_EQ(at, given.size()) << what << ": answers the full check does not give";
}

// The solve as the rider asks it, given what the geometry was laid for and
// without, and the same with nothing raised: then every wire near what
// changed is answered by the check alone, where the gesture's foreground
// would have taken most of them.
void same_solve(const widget::Drawing& d, doc::DocView read, std::span<const geom::Rect> vacated,
                const std::string& what) {
  const std::optional<widget::LaidGeometry> laid = widget::laid_geometry(d.presentation, d.scope_key());
  if (!laid) return;
  presentation::Presentation own;
  own.routes.geometry = d.presentation.routes.geometry;
  own.routes.stamp = read.doc.stamp();
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  const widget::Drawing solving{{
      .document = read.doc, .index = read.index, .scopes = d.scopes, .presentation = own, .gesture = idle}};
  const widget::Foreground raised = widget::Foreground::written(d.gesture.builder.ops, solving, vacated);
  // Found through the laid geometry's sites, the wires near each raised
  // shape are those a walk over every wire finds.
  EXPECT_EQ(widget::Foreground::written(d.gesture.builder.ops, solving, vacated, &*laid), raised) << what;
  for (const widget::Foreground& foreground : {raised, widget::Foreground{}})
    same_answers(widget::solve_for_commit(solving, &foreground, &*laid),
                 widget::solve_for_commit(solving, &foreground, nullptr), *laid,
                 what + (foreground.routes.empty() ? ", nothing raised" : ""));
}

// The rider's op-codes for the gesture as it stands, on the presentation
// as it stands, against the full check on a copy of the geometry.
void same_ride(const widget::Drawing& d, const std::string& what, RefreshedRides& rides) {
  const std::vector<doc::OpCodes>& ops = d.gesture.builder.ops;
  if (ops.empty()) return;
  if (const auto laid = widget::laid_geometry(d.presentation, d.scope_key()); laid && laid->straight)
    ++(laid->rewritten == nullptr ? rides.refreshed : rides.previewed);
  const std::vector<geom::Rect> vacated = gesture::vacated_rects(ops, d.document);
  const doc::DocView read = d.gesture.read_view({d.document, d.index});
  doc::CommitBuilder fast;
  doc::CommitBuilder full;
  widget::routing::ride(read, d.scopes, d.presentation, widget::routing::Trigger{ops, vacated}, fast);
  widget::routing::ride_on_copy(read, d.scopes, d.presentation, widget::routing::Trigger{ops, vacated}, full);
  EXPECT_EQ(editor::testing::narrate(fast.ops), editor::testing::narrate(full.ops)) << what;
  EXPECT_TRUE(fast.ops == full.ops) << what;
  same_solve(d, read, vacated, what);
}

// The n x n sample grid settled, opened at its enclosing block; settled
// once per size.
const Scene& settled_grid(std::uint64_t n) {
  static std::map<std::uint64_t, Scene> grids;
  if (const auto it = grids.find(n); it != grids.end()) return it->second;
  doc::Document grid = *doc::fixtures::scale::build_scale(n);
  grid = *widget::settle_corners(std::move(grid));
  return grids.emplace(n, *lowered_scene(grid)).first->second;
}

TEST(DragAfterCommits, RandomEditsThenDragsKeepASettledGridSettled) {
  struct Case {
    std::uint64_t n;
    std::uint32_t seed;
    int steps;
  };
  // Seeds that once met each fault mended here, kept few and short so
  // that the sanitizer build runs them quickly.
  for (const Case c : {Case{10, 161, 1}, Case{10, 147, 5}, Case{25, 3, 1},
                     Case{10, 1019, 8}}) {
    SCOPED_TRACE(fmt::format("{}x{} seed {}", c.n, c.n, c.seed));
    Sequence{settled_grid(c.n), editor::testing::RandomPicks(c.seed)}.run(c.steps);
  }
}

TEST(DragAfterCommits, PastesAmongEditsKeepASettledGridSettled) {
  struct Case {
    std::uint64_t n;
    std::uint32_t seed;
    int steps;
  };
  // Each of these seeds pastes once among its edits (a sweep of 90 seeds
  // of eight steps, 123 pastes, found no failure).
  for (const Case c : {Case{10, 1, 5}, Case{10, 2, 5}, Case{10, 3, 5}, Case{10, 5, 5}}) {
    SCOPED_TRACE(fmt::format("{}x{} seed {}", c.n, c.n, c.seed));
    Sequence sequence{settled_grid(c.n), editor::testing::RandomPicks(c.seed)};
    sequence.kinds_ = 6;
    sequence.run(c.steps);
  }
}

// Sheets whose wires store no corners (the samples as built, and copies of
// their bare wires pasted among the edits), opened without settling: the
// router lays such wires on every refresh, over a lattice each drag
// changes, yet every drag's last frame draws every wire of the scope as
// its commit then draws it.
TEST(DragAfterCommits, DragsOnSheetsWithoutCornersDrawWhatTheyCommit) {
  struct Case {
    std::string name;
    Scene start;
    std::uint32_t seed;
    int steps;
  };
  const Scene grid = *lowered_scene(*doc::fixtures::scale::build_scale(6));
  const Scene nested = *lowered_scene(doc::fixtures::scale::build_nested_scale(3, 2));
  Scene inside = nested;
  {
    const widget::Drawing d = inside.drawing();
    const doc::DocView read = d.read();
    inside.scopes.push(child_blocks(read.doc, read.index, d.scope()).front());
  }
  const Case cases[] = {{"6x6 grid", grid, 1, 4},      {"6x6 grid", grid, 2, 4},
                        {"nested, at the root", nested, 1, 4}, {"nested, at the root", nested, 3, 4},
                        {"nested, inside a grid", inside, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}, seed {}", c.name, c.seed));
    Sequence sequence{c.start, editor::testing::RandomPicks(c.seed)};
    sequence.kinds_ = 6;
    sequence.settled_sheet_ = false;
    sequence.run(c.steps);
  }
}

// A host's undo assigns an earlier document back: the session draws it
// as it drew it then, whatever came between, and edits and drags go on
// from it as from any settled sheet.
TEST(DragAfterCommits, UndoAndRedoDrawEachDocumentAsItWasDrawn) {
  using Wires = std::vector<std::pair<doc::RouteId, std::vector<doc::GridPoint>>>;
  for (const std::uint32_t seed : {4u, 9u}) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    Sequence sequence{settled_grid(10), editor::testing::RandomPicks(seed)};
    sequence.kinds_ = 6;
    std::vector<std::pair<doc::Document, Wires>> history;
    history.emplace_back(sequence.scene_.document, drawn_wires(sequence.scene_));
    for (int i = 0; i < 4; ++i) {
      sequence.edit(fmt::format("step {}", i));
      sequence.drag(fmt::format("step {} drag", i));
      history.emplace_back(sequence.scene_.document, drawn_wires(sequence.scene_));
    }
    const auto revisit = [&](std::size_t k, const char* how) {
      sequence.scene_.document = history[k].first;
      EXPECT_EQ(drawn_wires(sequence.scene_), history[k].second) << how << " to document " << k;
    };
    for (std::size_t k = history.size(); k-- > 0;) revisit(k, "undo");
    for (std::size_t k = 1; k < history.size(); ++k) revisit(k, "redo");
    // From an undone document, a new branch of edits.
    revisit(history.size() / 2, "undo");
    sequence.edit("after undo");
    sequence.drag("after undo, drag");
  }
}

// The sequences the random test first met: an earlier commit, then a
// one-frame drag and its commit.
TEST(DragAfterCommits, ADragAfterAnEarlierMoveDrawsWhatItCommits) {
  struct Case {
    doc::BlockId first;
    geom::Vec2 first_by;
    doc::BlockId dragged;
    geom::Vec2 by;
  };
  const Scene start = settled_grid(10);
  for (const Case c : {Case{doc::BlockId{19}, {120, 0}, doc::BlockId{19}, {0, 15}},
                       Case{doc::BlockId{73}, {-90, 0}, doc::BlockId{62}, {-15, 0}}}) {
    SCOPED_TRACE(fmt::format("b{} by ({}, {}), then b{} by ({}, {})", c.first.value, c.first_by.x, c.first_by.y,
                             c.dragged.value, c.by.x, c.by.y));
    Scene scene = start;
    const ShapeId first[] = {ShapeId::rect(c.first)};
    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(first, c.first_by); }));
    ASSERT_FALSE(widget::settling_pass(scene.document));
    const ShapeId dragged[] = {ShapeId::rect(c.dragged)};
    std::vector<std::pair<doc::RouteId, std::vector<doc::GridPoint>>> previewed;
    {
      widget::Drawing view = scene.drawing();
      const widget::Move moves[] = {{dragged[0], c.by}};
      (void)view.suppose_drag(moves);
      for (const doc::RouteId id : view.scope_route_ids())
        previewed.emplace_back(id, drawn_path(*view.presentation.route(id)));
    }
    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(dragged, c.by); }));
    const auto committed = drawn_wires(scene);
    ASSERT_EQ(committed.size(), previewed.size());
    for (std::size_t i = 0; i < committed.size(); ++i)
      EXPECT_EQ(cells_text(committed[i].second), cells_text(previewed[i].second))
          << "r" << committed[i].first.value << " is committed elsewhere than its frame drew it";
    const auto again = widget::settling_pass(scene.document);
    EXPECT_FALSE(again) << ::testing::PrintToString(editor::testing::narrate(again->ops));
  }
}

// A commit asks of every wire outside its edit whether a refresh draws it
// as it is drawn. Where the refresh that laid the geometry laid every wire
// of the scope on its stored corners, the wires no change since reaches are
// asked only whether they store their drawn corners. Random edits (pins
// sent to slots among them) and previewed drags on settled sheets and on
// sheets whose wires store no corners: the rider writes what the full
// check writes, after a refresh and over a drag's last frame alike (there
// sealing the move the frames showed, or another).
TEST(DragAfterCommits, RidersOverLaidGeometryWriteWhatTheFullCheckWrites) {
  const doc::Document grid = *doc::fixtures::scale::build_scale(6);
  const doc::Document nested = doc::fixtures::scale::build_nested_scale(3, 2);
  struct Start {
    std::string name;
    Scene scene;
    bool settled;
  };
  std::vector<Start> starts;
  for (const bool settle : {false, true}) {
    const auto open = [&](const doc::Document& d) {
      return *lowered_scene(settle ? *widget::settle_corners(doc::Document(d)) : d);
    };
    const std::string how = settle ? "settled" : "without corners";
    starts.push_back({"6x6 grid, " + how, open(grid), settle});
    starts.push_back({"nested, at the root, " + how, open(nested), settle});
    Scene inside = open(nested);
    {
      const widget::Drawing d = inside.drawing();
      const doc::DocView read = d.read();
      inside.scopes.push(child_blocks(read.doc, read.index, d.scope()).front());
    }
    starts.push_back({"nested, inside a grid, " + how, std::move(inside), settle});
  }
  RefreshedRides rides;
  for (const Start& start : starts)
    for (const std::uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(fmt::format("{}, seed {}", start.name, seed));
      Sequence sequence{start.scene, editor::testing::RandomPicks(seed)};
      sequence.kinds_ = 7;
      sequence.settled_sheet_ = start.settled;
      sequence.on_authored_ = [&](const widget::Drawing& d, const std::string& what) { same_ride(d, what, rides); };
      sequence.on_last_frame_ = [&](const std::vector<ShapeId>& dragged, geom::Vec2 by, const std::string& what) {
        gesture::Gesture g = gesture::Gesture::idle(edit::describe::EDIT, false);
        Scene& scene = sequence.scene_;
        widget::Drawing d{{.document = scene.document,
                          .index = scene.index,
                          .scopes = scene.scopes,
                          .presentation = scene.presentation,
                          .gesture = g}};
        const geom::Vec2 sealed =
            sequence.pick(2) == 0 ? by : geom::Vec2{by.x + sequence.cells(-3, 3), by.y + sequence.cells(-3, 3)};
        d.move_shapes(dragged, sealed);
        same_ride(d, what + fmt::format(", sealed by ({}, {}) over the last frame", sealed.x, sealed.y), rides);
      };
      sequence.run(5);
    }
  // Both ways of knowing the geometry were taken, often.
  EXPECT_GT(rides.refreshed, 20);
  EXPECT_GT(rides.previewed, 10);
}

}  // namespace
}  // namespace quernel::editor::session
