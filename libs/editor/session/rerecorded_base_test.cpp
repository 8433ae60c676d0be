// A base worked out again for a commit's answers is the base made anew with
// them, part for part: random answers (the drawn corners, corners that run
// back, corners off their legs' lines, none, the stored ones) over a moved
// block, on a sheet as built and a settled one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/commit_solve.h"
#include "editor/widget/solve/commit_wires.h"
#include "editor/widget/solve/frame_base.h"
#include "editor/widget/solve/settle_corners.h"
#include "editor/widget/wires/materialize_promote.h"

namespace quernel::editor::session {
namespace {

using presentation::FrameBase;
using router::LatticeBase;
using shape::ShapeId;
using Answers = std::vector<std::pair<doc::RouteId, std::vector<doc::Waypoint>>>;

// Answers for a random share of the scope's wires, ascending.
Answers random_answers(const widget::Drawing& d, std::mt19937& rng) {
  // Each draw of the generator goes to one route, in the order of the scope's route ids. A route
  // that is missing is skipped before any draw, so it uses up no random number.
  Answers out;
  for (const doc::RouteId id : d.scope_route_ids()) {
    const doc::Route* route = d.read().doc.route(id);
    const presentation::RouteGeometry* g = d.presentation.route(id);
    if (route == nullptr) continue;
    // Each draw picks one of seven cases. Cases 0 and 1 together give the drawn corners about two
    // draws in seven. Cases 2 to 5 each get one in seven. Case 6 falls to default and leaves the
    // wire with no answer.
    switch (rng() % 7) {
      case 0:
      case 1:
        // Drawn corners need the route's laid geometry. Without it the draw is spent and the wire
        // gets no answer.
        if (g != nullptr) out.emplace_back(id, widget::drawn_corner_waypoints(route->waypoints, *g));
        break;
      case 2: {
        // Out and back along a leg from the first corner.
        std::vector<doc::Waypoint> w = route->waypoints;
        // With no stored corners the detour starts at (0, 0). For p = (4, 7) the prepended corners
        // are (4, 7), (7, 7), (4, 7).
        const doc::GridPoint p = w.empty() ? doc::GridPoint{0, 0} : w.front().pos;
        w.insert(w.begin(), {{p, false}, {{p.x + 3, p.y}, false}, {p, false}});
        out.emplace_back(id, std::move(w));
        break;
      }
      case 3:
        // An empty list is an answer in its own right: the wire has no corners at all. It differs
        // from the default case, which gives no answer.
        out.emplace_back(id, std::vector<doc::Waypoint>{});
        break;
      case 4:
        // The stored corners are passed back unchanged.
        out.emplace_back(id, route->waypoints);
        break;
      case 5: {
        // A corner off its legs' lines: each leg to it takes an elbow.
        std::vector<doc::Waypoint> w = route->waypoints;
        // Takes the middle index. With three corners, index 1 moves by (+2, +1). An empty list
        // first gets a single (0, 0), which becomes (2, 1).
        if (w.empty()) w.push_back({{0, 0}, false});
        w[w.size() / 2].pos.x += 2;
        w[w.size() / 2].pos.y += 1;
        out.emplace_back(id, std::move(w));
        break;
      }
      default:
        break;
    }
  }
  return out;
}

// Returns the name of the first part that differs, or an empty string when every part matches. The
// order of the checks decides which part is named.
std::string lattice_difference(LatticeBase& got, LatticeBase& want) {
  if (got.points() != want.points()) return "points";
  if (got.seeds() != want.seeds()) return "seeds";
  if (got.blocks() != want.blocks() || got.moated() != want.moated()) return "blocks";
  if (got.node_budget() != want.node_budget()) return "node budget";
  if (got.tag_count() != want.tag_count() || got.weights().size() != want.weights().size()) return "weights";
  // The weight counts already match here, so both lists are indexed in step. Each weight is
  // compared on both ends, its cost and its tag.
  for (std::size_t k = 0; k < got.weights().size(); ++k) {
    const LatticeBase::Weight& a = got.weights()[k];
    const LatticeBase::Weight& b = want.weights()[k];
    if (a.a != b.a || a.b != b.b || a.cost != b.cost || a.tag != b.tag) return fmt::format("weight {}", k);
  }
  // Pieces are compared only after the axis's lines match, so every line index is valid in both
  // bases.
  for (const std::size_t ax : {LatticeBase::ROWS, LatticeBase::COLS}) {
    if (got.lines(ax) != want.lines(ax)) return fmt::format("lines of axis {}", ax);
    for (std::size_t line = 0; line < got.lines(ax).size(); ++line)
      if (got.pieces(ax, line) != want.pieces(ax, line)) return fmt::format("pieces of line {} of axis {}", line, ax);
  }
  return {};
}

// The first part in which the two bases differ, as text.
std::string base_difference(FrameBase& got, FrameBase& want) {
  // The id lists are checked first so that the record loop can index both bases together. Records
  // are compared by value through their pointers.
  if (got.wires.ids != want.wires.ids) return "wires";
  for (std::size_t k = 0; k < got.wires.ids.size(); ++k)
    if (!(*got.wires.records[k] == *want.wires.records[k])) return fmt::format("record of r{}", got.wires.ids[k].value);
  if (got.anchored.records.size() != want.anchored.records.size()) return "anchored wires";
  for (std::size_t i = 0; i < got.anchored.records.size(); ++i)
    if (!(*got.anchored.records[i] == *want.anchored.records[i])) return fmt::format("anchored record {}", i);
  if (got.carried.blocks != want.carried.blocks || got.carried.pins != want.carried.pins ||
      got.carried.routes != want.carried.routes)
    return "carried changes";
  // Each exclusion must match on its index and on whether it has a value. When both have one,
  // their ordinals and backtracks must match too.
  if (got.excluded.size() != want.excluded.size()) return "exclusions";
  for (std::size_t k = 0; k < got.excluded.size(); ++k) {
    const auto& [i, a] = got.excluded[k];
    const auto& [j, b] = want.excluded[k];
    if (i != j || a.has_value() != b.has_value() || (a && (a->ordinals != b->ordinals || a->backtracks != b->backtracks)))
      return fmt::format("exclusion {}", k);
  }
  if (got.keeps != want.keeps) return "keeps";
  if (got.drawn != want.drawn) return "drawn";
  if (got.elbows != want.elbows || got.elbow_at != want.elbow_at) return "elbows";
  if (got.left_out != want.left_out || got.left_out_at != want.left_out_at) return "left out";
  if (got.commit_facts != want.commit_facts || got.stores_drawn != want.stores_drawn ||
      got.laid_as_drawn != want.laid_as_drawn)
    return "commit facts";
  if (got.not_kept != want.not_kept || got.undrawn != want.undrawn) return "not kept";
  // Points are compared as widget::sorted_points gives them, together with the stored point count.
  if (widget::sorted_points(got) != widget::sorted_points(want) || got.point_count != want.point_count) return "points";
  if (got.anchored_place != want.anchored_place) return "anchored places";
  // The lattice is checked last. An empty result from it means the two bases agree in every part.
  return lattice_difference(*got.lattice, *want.lattice);
}

TEST(RerecordedBase, IsTheBaseMadeWithTheAnswers) {
  // The ids of the moved block run from 2 to N * N + 1, that is 2 to 401.
  constexpr std::uint32_t N = 20;
  for (const bool settled : {false, true}) {
    doc::Document sample = *doc::fixtures::scale::build_scale(N);
    if (settled) sample = *widget::settle_corners(std::move(sample));
    // Each sheet has its own fixed seed, so a failing round can be replayed.
    std::mt19937 rng(settled ? 67 : 71);
    for (int round = 0; round < 4; ++round) {
      const std::string named = fmt::format("{} round {}", settled ? "settled" : "as built", round);
      // Each round starts from a fresh scene built from the same sheet.
      Scene scene = *lowered_scene(sample);
      (void)scene.drawing();
      const ShapeId moving = ShapeId::rect(doc::BlockId{2 + static_cast<std::uint32_t>(rng() % (N * N))});
      const auto done = scene.commit([&](widget::Drawing& d) {
        // Far enough, now and then, to stand on a neighbour's pins.
        d.move_shape(moving, {15.0f * static_cast<float>(rng() % 9), 15.0f * static_cast<float>(rng() % 9)});
        const std::optional<widget::LaidGeometry> laid = widget::laid_geometry(d.presentation, d.scope_key());
        ASSERT_TRUE(laid && laid->document != nullptr) << named;
        const auto& geometry = d.presentation.routes.geometry;
        // The first base is made without answers and only gets them through rerecord. The second
        // is made with the same answers directly. Both then get the same learn_for_commits and
        // find_elbows steps, so any difference comes from the rerecording.
        std::shared_ptr<FrameBase> reworked = widget::make_base(d, *laid->document);
        ASSERT_NE(reworked, nullptr) << named;
        widget::learn_for_commits(*reworked, geometry);
        // The answers are drawn after the move, so they read the moved drawing's corners and
        // geometry.
        const Answers answers = random_answers(d, rng);
        const std::shared_ptr<FrameBase> made = widget::make_base(d, *laid->document, answers);
        ASSERT_NE(made, nullptr) << named;
        widget::learn_for_commits(*made, geometry);
        widget::find_elbows(*reworked);
        // The first rerecord with answers must succeed. find_elbows runs again afterwards because
        // the rerecord changes the base.
        ASSERT_TRUE(widget::rerecord(*reworked, d, *laid->document, answers)) << named;
        widget::find_elbows(*reworked);
        widget::find_elbows(*made);
        EXPECT_EQ(base_difference(*reworked, *made), "") << named;
        // What a commit asks of each wire, as worked out in full.
        for (std::size_t i = 0; i < made->anchored.wires.size(); ++i) {
          const auto it = geometry.find(made->anchored.wires[i].route);
          if (it == geometry.end()) continue;
          const std::vector<router::Point> corners = widget::drawn_corners(it->second);
          const doc::Route& route = *made->anchored.records[i];
          EXPECT_EQ(made->stores_drawn[i] != 0, widget::stores_drawn_corners(route.waypoints, corners)) << named << " " << i;
          EXPECT_EQ(made->laid_as_drawn[i] != 0,
                    widget::laid_as_drawn(route, made->anchored.wires[i], corners, *made->obstacles))
              << named << " " << i;
        }
        // Once worked out again it holds answers of its own: a second time
        // leaves it to a new base.
        EXPECT_FALSE(widget::rerecord(*reworked, d, *laid->document, answers)) << named;
      });
      // The commit itself must succeed, which includes every assertion inside the callback.
      ASSERT_TRUE(done) << named;
    }
  }
}

}  // namespace
}  // namespace quernel::editor::session
