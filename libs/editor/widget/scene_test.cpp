#include "editor/widget/scene.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "doc/content.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/render/text_box.h"
#include "editor/shape/testing/scene.h"
#include "editor/testing/fixture.h"
#include "editor/widget/testing/lent.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::widget {
namespace {

using doc::BlockId;
using doc::GridPoint;
using doc::PinId;
using doc::PinSide;
using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::DrawFixture;
using editor::testing::Lent;

constexpr std::string_view PASSES[] = {"pass_images",     "pass_areas",  "pass_block_bodies",
                                       "pass_icons",      "pass_block_pins", "pass_ports",
                                       "pass_routes",     "pass_texts",  "pass_standing_conflicts"};

doc::Pin pin(std::uint32_t owner, PinSide side, std::uint32_t slot, std::string name, doc::GridRect body = {}) {
  doc::Pin p;
  p.owner = BlockId{owner};
  p.slot = {side, slot};
  p.name = std::move(name);
  p.type_name = "u8";
  p.rect = body;
  return p;
}

doc::Block block(std::uint32_t parent, doc::GridRect rect, std::string title, std::string type = "") {
  doc::Block b;
  b.parent = BlockId{parent};
  b.rect = rect;
  b.title = {std::move(title), doc::LabelSide::Bottom, {}, false};
  b.type_label = {std::move(type), doc::LabelSide::Top, {}, false};
  return b;
}

// Inside b1: blocks b2 (pins p11, p12) and b3 (pin p14, an icon) overlap
// b4; b5 sits in b2. Ports p10 and p18 of b1, p18 over b2. Wires r20 (p10
// to p11) and r21 (p12 to p14, labelled) have geometry, r22 (p11 to p14)
// has none. An area, a measured text box and an image of a filed picture.
struct Sample {
  DrawFixture f;
  Lent lent;

  Sample() : lent(document(), {BlockId{1}}) {
    lent.index = doc::DocIndex::of(lent.document);
    lent.presentation.refresh_accents(lent.document);
    auto& geometry = lent.presentation.routes.geometry;
    geometry[doc::RouteId{20}] = presentation::RouteGeometry::through(std::vector<GridPoint>{{6, 6}, {7, 6}});
    geometry[doc::RouteId{21}] =
        presentation::RouteGeometry::through(std::vector<GridPoint>{{19, 6}, {24, 6}, {24, 5}, {29, 5}});
    const doc::Text& text = *lent.document.text(doc::TextId{50});
    lent.presentation.extents.insert(doc::TextId{50}, text,
                                     render::measure_box_size(f.theme.fonts[0], f.recording, text.text, text.width));
  }

  static doc::Document document() {
    doc::Content c;
    c.put(BlockId{1}, block(0, cells(0, 0, 60, 40), "Scope"));
    c.put(BlockId{2}, block(1, cells(8, 4, 10, 7), "Adder", "add8"));
    c.put(BlockId{3}, block(1, cells(30, 4, 10, 10), "Register"));
    c.put(BlockId{4}, block(1, cells(36, 8, 10, 7), "Sink"));
    c.put(BlockId{5}, block(2, cells(1, 1, 3, 4), "inner"));
    c.put(PinId{10}, pin(1, PinSide::West, 0, "clk", cells(0, 5, 5, 2)));
    c.put(PinId{18}, pin(1, PinSide::West, 1, "en", cells(7, 9, 3, 2)));
    c.put(PinId{11}, pin(2, PinSide::West, 0, "a"));
    c.put(PinId{12}, pin(2, PinSide::East, 0, "sum"));
    c.put(PinId{14}, pin(3, PinSide::West, 0, "d"));
    doc::Route wire;
    wire.owner = BlockId{1};
    wire.role = doc::Role::Accent3;
    for (const auto& [id, from, to] : {std::tuple{20u, 10u, 11u}, {21u, 12u, 14u}, {22u, 11u, 14u}}) {
      wire.from = PinId{from};
      wire.to = PinId{to};
      wire.name = "w" + std::to_string(id);
      c.put(doc::RouteId{id}, wire);
    }
    c.put(doc::RouteLabelId{30}, doc::RouteLabel{doc::RouteId{21}, doc::FracVal::from_pixels(40)});
    doc::Area area;
    area.owner = BlockId{1};
    area.rect = cells(2, 20, 20, 8);
    area.title = {"Power", doc::LabelSide::Top, {}, false};
    c.put(doc::AreaId{40}, area);
    doc::Text text;
    text.owner = BlockId{1};
    text.pos = {20, 30};
    text.text = "a note";
    c.put(doc::TextId{50}, text);
    const doc::Asset picture =
        doc::Asset::svg(doc::SharedBytes::copy_of(std::string_view("<svg width=\"4\" height=\"3\"/>")));
    c.assets.set(picture.hash(), picture);
    const doc::ScreenRect box{{doc::FracVal::from_pixels(480), doc::FracVal::from_pixels(390)},
                              {doc::FracVal::from_pixels(120), doc::FracVal::from_pixels(90)}};
    doc::Image image;
    image.owner = BlockId{1};
    image.asset = picture.hash();
    image.rect = box;
    c.put(doc::ImageId{60}, image);
    doc::Block with_icon = *c.blocks.get(BlockId{3})->get();
    with_icon.icon = {picture.hash(), box};
    c.put(BlockId{3}, with_icon);
    return doc::Document(std::move(c));
  }

};

// The hatch lines recorded, in order.
std::vector<paint::PathOp> hatch(const DrawFixture& f) {
  std::vector<paint::PathOp> out;
  const std::uint32_t colour = paint::resolve(f.theme.palette, f.theme.color(HATCH_ROLE, 1.0f));
  for (const auto& op : f.all<paint::PathOp>())
    if (op.color == colour && op.points.size() == 2) out.push_back(op);
  return out;
}

std::vector<std::string> scene_spans(const trace::RecordingSubscriber& recorder) {
  std::vector<std::string> out;
  for (const trace::Record& r : recorder.records())
    if (r.target == SCENE_TARGET) out.push_back(r.line());
  return out;
}

TEST(ScenePasses, RunInOrderEachInItsOwnSpan) {
  std::vector<std::string> expected;
  for (const std::string_view name : PASSES) {
    expected.push_back("enter INFO quernel_editor::widget::scene " + std::string(name));
    expected.push_back("exit INFO quernel_editor::widget::scene " + std::string(name));
  }
  Sample s;
  trace::RecordingSubscriber recorder;
  const trace::ScopedSubscriber on(recorder);
  s.lent.reading([&](const Drawing& d) { draw_scene(d, s.f.ctx()); });
  EXPECT_EQ(scene_spans(recorder), expected);

  // The bounds run the same passes; so does an empty scope.
  recorder.clear();
  s.lent.reading([&](const Drawing& d) { d.content_bounds(s.f.ctx()); });
  EXPECT_EQ(scene_spans(recorder), expected);
  recorder.clear();
  Lent empty{doc::Document()};
  empty.reading([&](const Drawing& d) { EXPECT_FALSE(d.content_bounds(s.f.ctx())); });
  EXPECT_EQ(scene_spans(recorder), expected);
}

// The passes draw each shape as the shape drawing does at rest, in the
// order images, areas, bodies, icons, block pins, ports, wires, texts;
// the hatch comes last, over everything.
TEST(ScenePasses, DrawEveryShapeAtRestInPassOrderThenTheHatch) {
  Sample s;
  s.lent.reading([&](const Drawing& d) { draw_scene(d, s.f.ctx()); });
  const std::vector<paint::DrawOp> drawn = s.f.ops();
  const std::vector<paint::PathOp> hatched = hatch(s.f);

  s.f.clear();
  editor::testing::draw_scope(doc::DocView{s.lent.document, s.lent.index}, BlockId{1}, s.lent.presentation, s.f.ctx());
  const std::vector<paint::DrawOp> shapes = s.f.ops();
  ASSERT_EQ(drawn.size(), shapes.size() + hatched.size());
  EXPECT_TRUE(std::equal(shapes.begin(), shapes.end(), drawn.begin()));
  ASSERT_FALSE(hatched.empty());
  for (std::size_t i = 0; i < hatched.size(); ++i) EXPECT_EQ(drawn[shapes.size() + i], paint::DrawOp(hatched[i]));

  // The picture lies under everything; the text box over the wires.
  ASSERT_TRUE(std::holds_alternative<paint::ImageOp>(drawn.front()));
  EXPECT_TRUE(s.f.box_of("a note"));
  EXPECT_EQ(s.f.texts().back(), "a note");

  // The display list entry point records the same.
  s.lent.reading([&](const Drawing& d) {
    EXPECT_EQ(record_scene(d, s.f.theme, editor::testing::roboto()).ops(), drawn);
  });
}

TEST(ScenePasses, HatchOverBlocksAndPortsThatOverlap) {
  Sample s;
  s.lent.reading([&](const Drawing& d) { draw_scene(d, s.f.ctx()); });
  // Port p18 and b2 share cells (8, 9) 2 x 2, b3 and b4 (36, 8) 4 x 6: in
  // pair order, blocks first, then ports.
  const doc::GridRect overlaps[] = {cells(8, 9, 2, 2), cells(36, 8, 4, 6)};
  const auto lines = hatch_lines(overlaps);
  const auto hatched = hatch(s.f);
  ASSERT_EQ(hatched.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(hatched[i].points, (std::vector<geom::Pos2>{lines[i].from, lines[i].to}));

  // Blocks that only touch are not hatched.
  Lent touching{DocBuilder().block(1, 0, cells(0, 0, 4, 4)).block(2, 0, cells(4, 0, 4, 4)).build()};
  s.f.clear();
  touching.reading([&](const Drawing& d) { draw_scene(d, s.f.ctx()); });
  EXPECT_TRUE(hatch(s.f).empty());
}

TEST(ScenePasses, HatchLinesRunDownRightClippedToTheOverlap) {
  struct Case {
    const char* what;
    doc::GridRect overlap;
    std::vector<HatchLine> lines;
  };
  const Case cases[] = {
      // x from 30 to 45, y from 45 to 60; the corner line (c = -15) is a point.
      {"one cell", cells(2, 3, 1, 1),
       {{{30.0f, 52.5f}, {37.5f, 60.0f}}, {{30.0f, 45.0f}, {45.0f, 60.0f}}, {{37.5f, 45.0f}, {45.0f, 52.5f}}}},
      {"two cells wide", cells(0, 0, 2, 1),
       {{{0.0f, 7.5f}, {7.5f, 15.0f}},
        {{0.0f, 0.0f}, {15.0f, 15.0f}},
        {{7.5f, 0.0f}, {22.5f, 15.0f}},
        {{15.0f, 0.0f}, {30.0f, 15.0f}},
        {{22.5f, 0.0f}, {30.0f, 7.5f}}}},
      {"two cells high", cells(-1, 0, 1, 2),
       {{{-15.0f, 22.5f}, {-7.5f, 30.0f}},
        {{-15.0f, 15.0f}, {0.0f, 30.0f}},
        {{-15.0f, 7.5f}, {0.0f, 22.5f}},
        {{-15.0f, 0.0f}, {0.0f, 15.0f}},
        {{-7.5f, 0.0f}, {0.0f, 7.5f}}}},
      {"no width", cells(2, 3, 0, 4), {}},
      {"no height", cells(2, 3, 4, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const doc::GridRect one[] = {c.overlap};
    EXPECT_EQ(hatch_lines(one), c.lines);
  }
}

// A file may pile huge blocks on one another: the hatch stops at its
// budget instead of filling memory with millions of lines.
TEST(ScenePasses, HatchStopsAtItsBudget) {
  const doc::GridRect huge[] = {cells(-1048576, -1048576, 1048576, 1048576), cells(0, 0, 1, 1)};
  EXPECT_EQ(hatch_lines(huge).size(), HATCH_LINE_BUDGET);
  // A small budget is spent overlap by overlap, in order.
  const doc::GridRect two[] = {cells(0, 0, 1, 1), cells(4, 0, 1, 1)};
  const auto lines = hatch_lines(two, 4);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].from, (geom::Pos2{60.0f, 7.5f}));

  DrawFixture f;
  DocBuilder pile;
  for (std::uint32_t id = 1; id <= 40; ++id) pile.block(id, 0, cells(0, 0, 100000, 100000));
  Lent lent{pile.build()};
  lent.reading([&](const Drawing& d) { draw_scene(d, f.ctx()); });
  EXPECT_EQ(hatch(f).size(), HATCH_LINE_BUDGET);
}

TEST(ContentBounds, HoldEveryWireAndShapeAndNothingForAnEmptyScope) {
  DrawFixture f;
  // Two blocks side by side at the root, their wire bending 30 cells above.
  Lent lent{DocBuilder()
                .block(1, 0, cells(0, 0, 4, 4))
                .block(2, 0, cells(10, 0, 4, 4))
                .pin(3, 1, {PinSide::East, 0})
                .pin(4, 2, {PinSide::West, 0})
                .route(5, 0, 3, 4, {{{6, -30}, false}, {{8, -30}, false}})
                .build()};
  const auto blocks_only = lent.reading([&](const Drawing& d) { return d.content_bounds(f.ctx()); });
  ASSERT_TRUE(blocks_only);
  lent.presentation.routes.geometry[doc::RouteId{5}] =
      presentation::RouteGeometry::through(std::vector<GridPoint>{{5, 2}, {6, 2}, {6, -30}, {8, -30}, {8, 2}, {9, 2}});
  const auto bounds = lent.reading([&](const Drawing& d) { return d.content_bounds(f.ctx()); });
  ASSERT_TRUE(bounds);
  EXPECT_LE(bounds->min.y, -450.0f);
  EXPECT_GT(blocks_only->min.y, -450.0f);
  for (const geom::Pos2 p : lent.presentation.routes.geometry[doc::RouteId{5}].points()) EXPECT_TRUE(bounds->contains(p));
  // Nothing is recorded into the caller's renderer, and its alpha is not used.
  EXPECT_TRUE(f.ops().empty());
  EXPECT_EQ(lent.reading([&](const Drawing& d) { return d.content_bounds(f.ctx(0.25f)); }), bounds);

  Lent empty(DocBuilder().block(1, 0, cells(0, 0, 4, 4)).build(), {BlockId{1}});
  EXPECT_FALSE(empty.reading([&](const Drawing& d) { return d.content_bounds(f.ctx()); }));
}

// Mid-gesture the scene shows what the gesture authored.
TEST(ScenePasses, DrawThePredictionOfTheGesture) {
  DrawFixture f;
  Lent lent{DocBuilder().build()};
  lent.reading([&](Drawing& d) {
    d.add_block({0.0f, 0.0f}, {60.0f, 60.0f});
    draw_scene(d, f.ctx());
  });
  const auto texts = f.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Block 1"), texts.end());
}

}  // namespace
}  // namespace quernel::editor::widget
