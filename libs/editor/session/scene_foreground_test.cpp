// The foreground's shortcuts (the box of each wire, the index of the wires
// ending on a pin) against the plain walk over every wire and edge, on a
// generated grid.

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "editor/session/scene_scale.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/foreground.h"
#include "geom/grid.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;
using widget::Foreground;

// Every scope wire the rectangle disturbs, edge by edge.
std::set<doc::RouteId> walked(const geom::Rect& rect, const widget::Drawing& d) {
  std::set<doc::RouteId> out;
  const router::Block cells = widget::cell_rect(rect);
  for (const doc::RouteId id : d.scope_route_ids())
    if (const auto* geometry = d.presentation.route(id); geometry != nullptr && widget::disturbs(cells, *geometry))
      out.insert(id);
  return out;
}

// `Foreground::derive` done the plain way: every scope wire asked whether it
// is anchored, then every shape's rectangle walked.
Foreground walked_derive(const std::set<ShapeId>& shapes, std::set<doc::RouteId> routes, const widget::Drawing& d) {
  Foreground out{shapes, std::move(routes)};
  for (const doc::RouteId id : d.scope_route_ids())
    if (out.anchored_to_a_raised_shape(id, d)) out.routes.insert(id);
  for (const ShapeId id : shapes)
    if (const auto found = d.shape(id))
      for (const doc::RouteId hit : walked(found->gui_rect(), d)) out.routes.insert(hit);
  return out;
}

std::vector<geom::Rect> rectangles(const widget::Drawing& d) {
  constexpr float big = std::numeric_limits<float>::max();
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Cells at the 32-bit limits, and past them (saturated).
  const float edge = 15.0f * 2147483647.0f;
  std::vector<geom::Rect> out = {
      {{-big, -big}, {big, big}},   {{big, big}, {-big, -big}},   {{-inf, -inf}, {inf, inf}},
      {{nan, nan}, {nan, nan}},     {{nan, -big}, {big, nan}},    {{edge, edge}, {edge, edge}},
      {{-edge, -edge}, {-edge, -edge}}, {{-edge, 0.0f}, {edge, 0.0f}}, {{0.0f, -edge}, {0.0f, edge}},
      {{edge, -edge}, {-edge, edge}}, {{big, 0.0f}, {big, 3000.0f}}, {{-big, 0.0f}, {-big, 3000.0f}},
      {{0.0f, big}, {3000.0f, big}},
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> anywhere(-300.0f, 3000.0f);
  std::uniform_real_distribution<float> size(0.0f, 600.0f);
  for (int i = 0; i < 300; ++i) {
    const float x = anywhere(random), y = anywhere(random);
    // Some corners swapped: the rectangle is kept in the order given.
    if (i % 5 == 0) out.push_back({{x + size(random), y + size(random)}, {x, y}});
    else out.push_back({{x, y}, {x + size(random), y + size(random)}});
  }
  // Side lines exactly at and just past the hugging reach of wire corners,
  // and rectangles ending on them.
  const std::vector<doc::RouteId> ids = d.scope_route_ids();
  std::uniform_int_distribution<std::size_t> pick(0, ids.size() - 1);
  std::uniform_int_distribution<int> step(-8, 8);
  for (int i = 0; i < 300; ++i) {
    const auto* geometry = d.presentation.route(ids[pick(random)]);
    if (geometry == nullptr || geometry->edges.empty()) continue;
    const auto& e = geometry->edges.begin()->second;
    const float x = geom::grid::cells_to_px(e.start.x + step(random));
    const float y = geom::grid::cells_to_px(e.start.y + step(random));
    const float w = geom::grid::cells_to_px(step(random) + 8), h = geom::grid::cells_to_px(step(random) + 8);
    out.push_back({{x, y}, {x + w, y + h}});
    out.push_back({{x - w, y - h}, {x, y}});
  }
  return out;
}

TEST(ForegroundOnAGrid, DisturbedWiresMatchThePlainWalk) {
  auto scene = scale_scene(4);
  ASSERT_TRUE(scene);
  const widget::Drawing d = scene->drawing();
  ASSERT_FALSE(d.scope_route_ids().empty());
  std::size_t nonempty = 0;
  for (const geom::Rect& rect : rectangles(d)) {
    Foreground f;
    f.also_disturbed_by(rect, d);
    const std::set<doc::RouteId> expected = walked(rect, d);
    nonempty += expected.empty() ? 0 : 1;
    EXPECT_EQ(f.routes, expected) << rect.min.x << "," << rect.min.y << " " << rect.max.x << "," << rect.max.y;
  }
  EXPECT_GT(nonempty, 100u) << "the rectangles hardly ever met a wire";
}

TEST(ForegroundOnAGrid, DeriveMatchesThePlainWalk) {
  auto scene = scale_scene(4);
  ASSERT_TRUE(scene);
  const widget::Drawing d = scene->drawing();
  const auto blocks = d.blocks_layer();
  const auto ports = d.ports_layer();
  ASSERT_GE(blocks.size(), 2u);
  ASSERT_FALSE(ports.empty());
  const doc::BlockId first = *blocks.front().first.block();
  // A pin of a child block, which stands on its block and not as a port.
  std::optional<doc::PinId> child_pin;
  for (const doc::RouteId id : d.scope_route_ids())
    if (const doc::Route* route = d.read().doc.route(id); route != nullptr && !child_pin) {
      const doc::Pin* pin = d.read().doc.pin(route->from);
      if (pin != nullptr && pin->owner != d.scope_key()) child_pin = route->from;
    }
  ASSERT_TRUE(child_pin);

  std::vector<std::set<ShapeId>> cases = {
      {},
      {blocks.front().first},
      {blocks.front().first, blocks.back().first, ports.front().first},
      {ShapeId::rect(d.scope_key())},
      {ShapeId::rect(doc::ROOT)},
      {ShapeId::rect(doc::BlockId{999999})},
      {ShapeId::port(*child_pin)},
      {ShapeId::port(doc::PinId{999999}), ShapeId::icon(first)},
  };
  for (const auto& [id, shape] : blocks) cases.push_back({id});
  for (const auto& [id, shape] : ports) cases.push_back({id});
  // Extra rectangles given at once raise what each, added after, raises.
  const std::vector<geom::Rect> extra = rectangles(d);
  std::size_t taken = 0;
  for (const auto& shapes : cases) {
    EXPECT_EQ(Foreground::derive(shapes, {}, d), walked_derive(shapes, {}, d)) << shapes.size();
    const std::set<doc::RouteId> given = {doc::RouteId{999999}, d.scope_route_ids().front()};
    EXPECT_EQ(Foreground::derive(shapes, given, d), walked_derive(shapes, given, d)) << shapes.size();
    const std::span<const geom::Rect> also(extra.data() + taken % extra.size(),
                                           std::min<std::size_t>(taken % 5, extra.size() - taken % extra.size()));
    taken += 37;
    Foreground one_by_one = Foreground::derive(shapes, given, d);
    for (const geom::Rect& rect : also) one_by_one.also_disturbed_by(rect, d);
    EXPECT_EQ(Foreground::derive(shapes, given, d, also), one_by_one) << shapes.size() << " and " << also.size();
  }
}

}  // namespace
}  // namespace quernel::editor::session
