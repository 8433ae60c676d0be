// Every pointer query over the scale sample answers the same with and
// without the spatial index, at every point of a fine sweep of the scope.

#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/assert.h"
#include "doc/fixtures/scale.h"
#include "doc/grid_bridge.h"
#include "editor/render/route.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/fixture.h"
#include "editor/widget/hit/anchor_pick.h"
#include "editor/widget/hit/hit_resolve.h"
#include "editor/widget/hit/hit_sites.h"
#include "editor/widget/hit/hit_texts.h"
#include "editor/widget/scene.h"
#include "editor/widget/wires/materialize_direct.h"
#include "editor/widget/testing/hit_scene.h"
#include "editor/widget/testing/pointer_print.h"
#include "paint/font.h"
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

// A number below n.
std::uint32_t roll(std::mt19937& rng, std::size_t n) { return static_cast<std::uint32_t>(rng() % n); }

// A text of one line or of many (up to 15), each line a few letters wide
// or narrow, some empty.
std::string random_text(std::mt19937& rng) {
  static const char* const pieces[] = {"W", "i", "@", "ab", "\u2E3B", " "};
  const int lines = roll(rng, 2) == 0 ? 1 : 1 + static_cast<int>(roll(rng, 15));
  std::string out;
  for (int l = 0; l < lines; ++l) {
    if (l > 0) out += '\n';
    const int n = static_cast<int>(roll(rng, 5));
    for (int k = 0; k < n; ++k) out += pieces[roll(rng, std::size(pieces))];
  }
  return out;
}

// Blocks with pins on both sides, ports facing either way, and wires
// between them, every text random; each wire labelled at distances before
// its start, along it and far past its end. Pins 1 to 6 are the blocks',
// 7 and 8 the ports.
HitScene random_scene(std::mt19937& rng) {
  DocBuilder b;
  for (std::uint32_t k = 1; k <= 3; ++k) {
    doc::Block block;
    // Drawn in turn: the order of a call's arguments is the compiler's.
    const doc::GridRect cells{{static_cast<std::int32_t>(k * 14 - 10), static_cast<std::int32_t>(roll(rng, 8))},
                              {4 + roll(rng, 3), 2 + roll(rng, 6)}};
    block.rect = cells;
    block.title = doc::Label{random_text(rng), doc::LabelSide::Top, {}, false};
    block.type_label = doc::Label{random_text(rng), doc::LabelSide::Bottom, {}, roll(rng, 4) == 0};
    b.put(doc::BlockId{k}, block);
    for (std::uint32_t side = 0; side < 2; ++side) {
      doc::Pin pin;
      pin.owner = doc::BlockId{k};
      pin.slot = {side == 0 ? doc::PinSide::West : doc::PinSide::East, static_cast<std::uint32_t>(roll(rng, 4))};
      pin.name = random_text(rng);
      pin.type_name = random_text(rng);
      pin.tag = random_text(rng);
      pin.tag_hidden = roll(rng, 6) == 0;
      b.put(doc::PinId{2 * k - 1 + side}, pin);
    }
  }
  for (std::uint32_t k = 7; k <= 8; ++k) {
    doc::Pin port;
    port.slot = {roll(rng, 2) == 0 ? doc::PinSide::West : doc::PinSide::East, 0};
    port.flip_lr = roll(rng, 2) == 0;
    const doc::GridPoint at{static_cast<std::int32_t>(roll(rng, 40)), 20 + static_cast<std::int32_t>(roll(rng, 10))};
    port.rect = editor::testing::cells(at.x, at.y, 3, 2);
    port.name = random_text(rng);
    port.tag = random_text(rng);
    b.put(doc::PinId{k}, port);
  }
  std::uint32_t label = 1;
  for (std::uint32_t k = 1; k <= 3; ++k) {
    doc::Route route;
    route.from = doc::PinId{1 + roll(rng, 8)};
    route.to = doc::PinId{1 + roll(rng, 8)};
    route.name = roll(rng, 5) == 0 ? std::string() : random_text(rng);
    b.put(doc::RouteId{k}, route);
    // Before the start, along the wire, past its end, and far past either.
    const std::int64_t px[] = {-static_cast<std::int64_t>(roll(rng, 300)), static_cast<std::int64_t>(roll(rng, 200)),
                               300 + static_cast<std::int64_t>(roll(rng, 200)), roll(rng, 2) == 0 ? -2000 : 100000};
    for (const std::int64_t d : px) b.label(label++, k, d << 24);
  }
  HitScene scene(b.build());
  // Wires of one to three edges, horizontal first or vertical first.
  for (std::uint32_t k = 1; k <= 3; ++k) {
    const auto at = [&] {
      return doc::GridPoint{static_cast<std::int32_t>(roll(rng, 40)), static_cast<std::int32_t>(roll(rng, 30))};
    };
    const doc::GridPoint a = at();
    const doc::GridPoint c = at();
    const doc::GridPoint e = at();
    if (roll(rng, 2) == 0)
      scene.lay(k, {a, {c.x, a.y}, {c.x, c.y}, {e.x, c.y}});
    else
      scene.lay(k, {a, {a.x, c.y}});
  }
  return scene;
}

// Where to ask: a sweep of about 4,000 points over all the scene draws
// and 20 px around it, and the corners (0.5 px inside) and middles of the
// boxes the tag and label passes test, placed as they place them.
std::vector<geom::Pos2> probes(const Drawing& d, FacePainter& painter) {
  std::vector<geom::Pos2> out;
  const auto ctx = painter.ctx();
  const auto box = [&](const geom::Rect& r) {
    for (const float x : {r.min.x + 0.5f, (r.min.x + r.max.x) / 2.0f, r.max.x - 0.5f})
      for (const float y : {r.min.y + 0.5f, (r.min.y + r.max.y) / 2.0f, r.max.y - 0.5f}) out.push_back({x, y});
  };
  const std::optional<geom::Rect> drawn = d.content_bounds(ctx);
  QUERNEL_ASSERT(drawn.has_value(), "the scene draws something");
  const geom::Rect area = grown(*drawn, 20.0f);
  const float step = std::sqrt(area.width() * area.height() / 4000.0f);
  for (float y = area.min.y; y <= area.max.y; y += step)
    for (float x = area.min.x; x <= area.max.x; x += step) out.push_back({x, y});
  const std::vector<ShapeItem> shapes = d.shapes();
  for (const PinSite& site : pin_sites(shapes))
    if (const auto tag = hit_detail::pin_tag_rect(site, ctx)) box(*tag);
  for (const doc::RouteId id : d.scope_route_ids()) {
    const presentation::RouteGeometry* geometry = d.presentation.route(id);
    const std::optional<Wire> wire = d.auto_route(id);
    if (geometry == nullptr || !wire) continue;
    const geom::Vec2 size =
        painter.size(std::string(render::route_label_text(wire->route->name)), paint::FONT_ROUTE_LABEL);
    for (const RouteLabelEntry& label : wire->labels)
      box(render::route_label_box(geometry->map_linear_distance_to_position(label.label->pos.raw), size));
  }
  return out;
}

// The reported faults: a wire label before the wire's start, a wire name
// and a pin tag of many lines lie outside the boxes the index files their
// wire and pin under. Random scenes, one in each face, answer alike with
// and without the index wherever they are asked.
TEST(HitAgreement, TextsOfManyLinesAndLabelsOffTheWireAreHitThroughTheIndex) {
  std::size_t hits = 0;
  for (std::uint32_t seed = 1; seed <= paint::font::FACE_COUNT; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    HitScene scene = random_scene(rng);
    FacePainter painter(seed % paint::font::FACE_COUNT);
    scene.indexed(false);
    const std::vector<geom::Pos2> points = probes(scene.drawing(), painter);
    const auto sweep = [&] {
      std::vector<std::optional<HitTarget>> out;
      const Drawing d = scene.drawing();
      for (const geom::Pos2 p : points) out.push_back(resolve_at_pos(d, p, painter.ctx()));
      return out;
    };
    const std::vector<std::optional<HitTarget>> plain = sweep();
    scene.indexed(true);
    const std::vector<std::optional<HitTarget>> indexed = sweep();
    std::size_t differ = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      hits += plain[i].has_value();
      if (plain[i] != indexed[i] && ++differ <= 5)
        ADD_FAILURE() << "at (" << points[i].x << ", " << points[i].y << "): " << ::testing::PrintToString(plain[i])
                      << " without the index, " << ::testing::PrintToString(indexed[i]) << " through it";
    }
    EXPECT_EQ(differ, 0u);
  }
  EXPECT_GT(hits, 1000u) << "the probes should find the scenes' texts";
}

}  // namespace
}  // namespace quernel::editor::widget
