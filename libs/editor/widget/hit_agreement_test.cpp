// Every pointer query over the scale sample answers the same with and
// without the spatial index, at every point of a fine sweep of the scope.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "base/assert.h"
#include "doc/fixtures/scale.h"
#include "doc/grid_bridge.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/widget/anchor_pick.h"
#include "editor/widget/hit_resolve.h"
#include "editor/widget/materialize_direct.h"
#include "editor/widget/testing/hit_scene.h"
#include "editor/widget/testing/pointer_print.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::DrawFixture;
using editor::testing::HitScene;

// The cell where the pin's wire attaches, as the scope shows the pin.
doc::GridPoint anchor_cell(const Drawing& d, doc::PinId id) {
  const std::optional<geom::Pos2> at = d.anchor(id);
  QUERNEL_ASSERT(at.has_value(), "the sample's pin {} has an anchor", id.value);
  return doc::grid_point_of(*at);
}

// The 2 x 2 sample at the interior of its enclosing block, each wire laid
// through an elbow from its start to its end, one wire in three labelled.
HitScene scale_scene() {
  auto built = doc::fixtures::scale::build_scale(2);
  QUERNEL_ASSERT(built.has_value(), "the 2 x 2 sample builds");
  doc::CommitBuilder labels{"labels", {}};
  std::uint32_t next = 1;
  for (const auto& [id, route] : built->content().routes)
    if (id.value % 3 == 0) labels.push(doc::op::create(doc::RouteLabelId{next++}, doc::RouteLabel{id, doc::FracVal{std::int64_t{20} << 24}}));
  auto labelled = built->try_apply(*std::move(labels).seal());
  QUERNEL_ASSERT(labelled.has_value(), "the sample's labels fold");
  HitScene scene(std::move(*labelled), {doc::BlockId{1}});
  const Drawing d = scene.drawing();
  for (const auto& [id, route] : scene.document.content().routes)
    materialize_corners_direct({}, scene.presentation.routes.geometry[id],
                               {anchor_cell(d, route->from), anchor_cell(d, route->to)});
  return scene;
}

// What the pointer queries answer at one point (the marquee spans 20 px
// down and right of it); the title and shape passes are resolve's own.
struct Answers {
  std::optional<HitTarget> hit;
  std::optional<doc::PinId> anchor;
  std::vector<doc::PinId> marquee;
  friend bool operator==(const Answers&, const Answers&) = default;
};

TEST(HitAgreement, TheScaleSampleAnswersAlikeThroughTheIndex) {
  HitScene scene = scale_scene();
  DrawFixture fx;
  const auto sweep = [&] {
    std::vector<Answers> out;
    const Drawing d = scene.drawing();
    for (float y = -60; y <= 420; y += 7.0f)
      for (float x = -170; x <= 500; x += 7.0f) {
        const geom::Pos2 p{x, y};
        out.push_back({resolve_at_pos(d, p, fx.ctx()), anchor_at_pos(d, p), pins_in_rect(d, {p, {x + 20, y + 20}})});
      }
    return out;
  };
  scene.indexed(false);
  const std::vector<Answers> plain = sweep();
  scene.indexed(true);
  const std::vector<Answers> indexed = sweep();
  ASSERT_EQ(plain.size(), indexed.size());
  std::size_t hits = 0;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    hits += plain[i].hit.has_value();
    if (!(plain[i] == indexed[i]) && ++differ <= 5)
      ADD_FAILURE() << "point " << i << ": " << ::testing::PrintToString(plain[i].hit) << " without the index, "
                    << ::testing::PrintToString(indexed[i].hit) << " through it";
  }
  EXPECT_EQ(differ, 0u);
  EXPECT_GT(hits, plain.size() / 10) << "the sweep should cross the scope's shapes and wires";
}

}  // namespace
}  // namespace quernel::editor::widget
