// Every pointer query over the scale sample answers the same with and
// without the spatial index, at every point of a fine sweep of the scope.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/assert.h"
#include "doc/fixtures/scale.h"
#include "doc/grid_bridge.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/fixture.h"
#include "editor/widget/anchor_pick.h"
#include "editor/widget/hit_resolve.h"
#include "editor/widget/materialize_direct.h"
#include "editor/widget/testing/hit_scene.h"
#include "editor/widget/testing/pointer_print.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "text/shaper.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::DocBuilder;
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

// A painter over one embedded face.
struct FacePainter {
  text::Shaper shaper;
  paint::Theme theme = paint::Theme::stock();
  paint::Recording<text::Shaper> recording{shaper, theme.palette};

  explicit FacePainter(std::size_t face) : shaper(*text::Shaper::create(face)) {}
  render::DrawContext<paint::Recording<text::Shaper>> ctx() { return {theme, recording}; }
  geom::Vec2 size(const std::string& text, std::size_t font) { return recording.text_size(text, theme.fonts[font]); }
};

std::string times(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// Every text the passes hit, written in one wide letter 40 times: block b1
// (60 x 60 px at the origin) titled below and typed above, with its East
// pin p1 (row y = 30) named, typed and tagged; port p2 (body (300, 300)-
// (345, 330), facing right) likewise; area a1 titled; wire r1 named, along
// y = 1200 from x = 0 to 60, then down to y = 1260, labelled at 30 px (on
// the row) and at 90 px (on the column): its labels reach far past it.
HitScene wide_scene(const std::string& wide) {
  doc::Block b1;
  b1.rect = editor::testing::cells(0, 0, 4, 4);
  b1.title = doc::Label{wide, doc::LabelSide::Bottom, {}, false};
  b1.type_label = doc::Label{wide, doc::LabelSide::Top, {}, false};
  doc::Pin p1;
  p1.owner = doc::BlockId{1};
  p1.slot = {doc::PinSide::East, 0};
  p1.name = p1.type_name = p1.tag = wide;
  doc::Pin p2 = p1;
  p2.owner = doc::BlockId{};
  p2.slot = {doc::PinSide::West, 0};
  p2.rect = editor::testing::cells(20, 20, 3, 2);
  doc::Area a1;
  a1.rect = editor::testing::cells(0, -60, 10, 4);
  a1.title = doc::Label{wide, doc::LabelSide::Top, {}, false};
  doc::Route r1;
  r1.from = doc::PinId{2};
  r1.to = doc::PinId{1};
  r1.name = wide;
  HitScene scene(DocBuilder()
                     .put(doc::BlockId{1}, b1)
                     .put(doc::PinId{1}, p1)
                     .put(doc::PinId{2}, p2)
                     .put(doc::AreaId{1}, a1)
                     .put(doc::RouteId{1}, r1)
                     .label(1, 1, std::int64_t{30} << 24)
                     .label(2, 1, std::int64_t{90} << 24)
                     .build());
  scene.lay(1, {{0, 80}, {4, 80}, {4, 84}});
  return scene;
}

// The reported fault: 2 px inside the end of a wide text's drawn box, with
// each face's widest glyph (and "W") in every text role, the answer is the
// text's with and without the index.
TEST(HitAgreement, WideTextsAreHitThroughTheIndexAtTheirEnds) {
  using H = HitTarget;
  struct Face {
    std::size_t face;
    std::string glyph;
  };
  const Face faces[] = {
      {0, "W"}, {0, "\u2E3B"}, {1, "\u2116"}, {2, "\u25FF"}, {3, "\u0152"},
  };
  for (const Face& f : faces) {
    SCOPED_TRACE("face " + std::to_string(f.face) + ", glyph " + f.glyph);
    const std::string wide = times(f.glyph, 40);
    FacePainter painter(f.face);
    HitScene scene = wide_scene(wide);
    const auto size = [&](std::size_t font) { return painter.size(wide, font); };
    const H::Pin pin1{doc::PinId{1}, PinPart::Name, 0.0f, doc::PinSide::East};
    const H::Pin pin2{doc::PinId{2}, PinPart::Name, 0.0f, doc::PinSide::West};
    const auto part = [](H::Pin pin, PinPart p) {
      pin.part = p;
      return H{pin};
    };
    // The drawn boxes' far ends, from the measured sizes.
    const float title_half = (size(paint::FONT_TITLE).x + 10.0f) / 2.0f;
    const float name = size(paint::FONT_PIN_NAME).x;
    const float type = size(paint::FONT_PIN_TYPE).x;
    const float tag = size(paint::FONT_TAG).x;
    const geom::Vec2 label = size(paint::FONT_ROUTE_LABEL);
    struct Probe {
      const char* what;
      geom::Pos2 at;
      H expected;
    };
    const Probe probes[] = {
        {"block title, right end", {30.0f + title_half - 2.0f, 67.5f}, H{H::Title{shape::ShapeId::rect(doc::BlockId{1})}}},
        {"block title, left end", {30.0f - title_half + 2.0f, 67.5f}, H{H::Title{shape::ShapeId::rect(doc::BlockId{1})}}},
        {"area title, right end", {75.0f + title_half - 2.0f, -907.5f}, H{H::Title{shape::ShapeId::area(doc::AreaId{1})}}},
        {"type label, right end", {size(paint::FONT_TYPE).x + 8.0f, -7.5f}, H{H::BlockType{doc::BlockId{1}}}},
        {"pin name, left end", {52.5f - name + 2.0f, 30.0f}, part(pin1, PinPart::Name)},
        {"pin type, left end", {52.5f - type + 2.0f, 45.0f}, part(pin1, PinPart::Type)},
        {"pin tag, right end", {63.75f + tag - 2.0f, 30.0f - 9.45f}, part(pin1, PinPart::Tag)},
        {"port name, right end", {315.0f + name / 2.0f - 2.0f, 307.5f}, part(pin2, PinPart::Name)},
        {"port type, left end", {315.0f - type / 2.0f + 2.0f, 322.5f}, part(pin2, PinPart::Type)},
        {"port tag, right end", {348.75f + tag - 2.0f, 315.0f - 9.45f}, part(pin2, PinPart::Tag)},
        {"wire label on a row, right end", {30.0f + label.x / 2.0f - 2.0f, 1200.0f - 2.625f - label.y / 2.0f},
         H{H::RouteLabel{doc::RouteId{1}, doc::RouteLabelId{1}}}},
        {"wire label on a column, far end", {60.0f + 2.625f + label.y / 2.0f, 1230.0f + label.x / 2.0f - 2.0f},
         H{H::RouteLabel{doc::RouteId{1}, doc::RouteLabelId{2}}}},
    };
    editor::testing::both_ways(scene, [&](const Drawing& d) {
      for (const Probe& p : probes)
        EXPECT_EQ(resolve_at_pos(d, p.at, painter.ctx()), std::optional<H>(p.expected)) << p.what;
    });
  }
}

}  // namespace
}  // namespace quernel::editor::widget
