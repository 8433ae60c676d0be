// Wires the refresh lays on the scope's router (deferred: an anchor or
// corner a pasted block covers, a leg along its side), many of them after
// pastes onto the sample's wires. A drag frame or commit of a block far
// from such a wire leaves it as the refresh laid it: the frame does not lay
// it again, the commit does not rewrite its record, and each frame still
// draws what its release draws, as a new session does. On the 25 x 25
// sample the solves run over the scope's shared base, on the 12 x 12 one
// over the whole lattice.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/edit/move_conflicts.h"
#include "editor/edit/moving.h"
#include "editor/path.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/drawn_lines.h"
#include "editor/session/testing/random_commits.h"
#include "editor/session/testing/random_picks.h"
#include "editor/widget/boxes/cell_boxes.h"
#include "editor/widget/drawing.h"
#include "editor/widget/wires/reached_wires.h"
#include "geom/grid.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;
using Pictures = std::map<doc::RouteId, std::vector<editor::testing::Stroke>>;

// The deferred wires that know what their lay read, and those of them
// whose reach keeps at least `cells` from each of the rectangles and from
// each corner (the moving wires' corners are lattice points that move).
struct Deferred {
  std::size_t known = 0;
  std::vector<doc::RouteId> far;
};

Deferred deferred_far_from(Scene& scene, std::span<const doc::GridRect> rects, std::span<const doc::GridPoint> corners,
                           std::int32_t cells) {
  Deferred out;
  const doc::BlockId scope = scene.drawing().scope_key();
  const auto it = scene.presentation.routes.deferred.find(scope);
  if (it == scene.presentation.routes.deferred.end()) return out;
  for (const auto& w : it->second.wires) {
    if (!w.reach) continue;
    ++out.known;
    const bool near = std::ranges::any_of(*w.reach, [&](const presentation::CellBox& box) {
      return std::ranges::any_of(rects, [&](const doc::GridRect& r) {
               return widget::obstacle_of(r).grown(cells).meets(widget::Box{box});
             }) ||
             std::ranges::any_of(corners, [&](doc::GridPoint p) { return widget::Box::of(p, p).grown(1).meets(widget::Box{box}); });
    });
    if (!near) out.far.push_back(w.id);
  }
  return out;
}

void moves_far_from_deferred_wires_leave_them(std::uint64_t n, std::uint32_t seed) {
  Scene scene = *lowered_scene(*doc::fixtures::scale::build_scale(n));
  (void)scene.drawing();
  {
    editor::testing::RandomCommits pastes(scene, seed);
    pastes.pastes_first = 24;
    for (int i = 0; i < 24; ++i) (void)pastes.step();
  }
  (void)scene.drawing();
  editor::testing::RandomPicks picks(seed);
  std::size_t kept = 0;
  for (int m = 0; m < 10 && !::testing::Test::HasFailure(); ++m) {
    const widget::Drawing before = scene.drawing();
    const doc::DocView read = before.read();
    const doc::BlockId block = picks.one_of(child_blocks(read.doc, read.index, before.scope()));
    const geom::Vec2 by = picks.pick(2) == 0 ? geom::Vec2{geom::GRID_SIZE, 0.0f} : geom::Vec2{0.0f, geom::GRID_SIZE};
    const ShapeId moved[] = {ShapeId::rect(block)};
    if (!edit::move_conflicts(read, moved, edit::Moving::Group, by.x, by.y).empty()) continue;
    const doc::GridRect was = read.doc.block(block)->rect;
    const doc::GridRect rects[] = {was, was.translate({by.x > 0 ? 1 : 0, by.y > 0 ? 1 : 0})};
    const std::string what = fmt::format("move {} of b{} by ({}, {})", m, block.value, by.x, by.y);

    std::vector<doc::GridPoint> corners;
    const doc::BlockIndex* members = read.index.scope(block);
    for (const doc::PinId pin : members != nullptr ? members->pins : doc::IdSet<doc::PinKind>{})
      for (const doc::RouteId id : read.index.pin(pin) != nullptr ? read.index.pin(pin)->routes : doc::IdSet<doc::RouteKind>{})
        for (const doc::Waypoint& w : read.doc.route(id)->waypoints) {
          corners.push_back(w.pos);
          corners.push_back({w.pos.x + (by.x > 0 ? 1 : 0), w.pos.y + (by.y > 0 ? 1 : 0)});
        }
    const Deferred deferred = deferred_far_from(scene, rects, corners, 8);
    ASSERT_GT(deferred.known, 5u) << "the pastes left too few deferred wires to tell";
    std::map<doc::RouteId, doc::Route> records;
    for (const doc::RouteId id : deferred.far) records.emplace(id, *scene.document.route(id));
    const Pictures drawn = editor::testing::drawn_pictures(scene.drawing());

    Pictures framed;
    {
      widget::Drawing d = scene.drawing();
      const widget::Move moves[] = {{moved[0], by}};
      ASSERT_TRUE(d.suppose_drag(moves)) << what;
      framed = editor::testing::drawn_pictures(d);
      for (const doc::RouteId id : deferred.far)
        EXPECT_EQ(std::ranges::count(d.resolved_routes, id), 0) << what << ": the frame laid r" << id.value << " again";
    }
    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(moved, by); }).has_value()) << what;
    const Pictures released = editor::testing::drawn_pictures(scene.drawing());
    EXPECT_TRUE(framed == released) << what << ": the frame drew otherwise than the release";
    for (const doc::RouteId id : deferred.far) {
      EXPECT_EQ(*scene.document.route(id), records.at(id)) << what << ": the commit rewrote r" << id.value;
      EXPECT_EQ(released.at(id), drawn.at(id)) << what << ": r" << id.value << " drawn elsewhere";
    }
    kept += deferred.far.size();
  }
  EXPECT_GT(kept, 0u);
  Scene fresh;
  fresh.document = scene.document;
  fresh.scopes = scene.scopes;
  EXPECT_TRUE(editor::testing::drawn_pictures(fresh.drawing()) == editor::testing::drawn_pictures(scene.drawing()))
      << "a new session draws otherwise";
}

TEST(DeferredAfterPastes, MovesFarFromThemLeaveThemOnTheScopesBase) { moves_far_from_deferred_wires_leave_them(25, 3); }

TEST(DeferredAfterPastes, MovesFarFromThemLeaveThemOnTheWholeLattice) { moves_far_from_deferred_wires_leave_them(12, 5); }

}  // namespace
}  // namespace quernel::editor::session
