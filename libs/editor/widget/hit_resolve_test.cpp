#include "editor/widget/hit/hit_resolve.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/render/title_text.h"
#include "editor/shape/mode.h"
#include "editor/testing/fixture.h"
#include "editor/testing/print.h"
#include "editor/widget/hit/anchor_pick.h"
#include "editor/widget/hit/hit_shapes.h"
#include "editor/widget/hit/hit_texts.h"
#include "editor/widget/testing/hit_scene.h"
#include "editor/widget/testing/pointer_print.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::DrawFixture;
using editor::testing::both_ways;
using editor::testing::HitScene;
using editor::testing::screen_rect;
using shape::ShapeId;
using H = HitTarget;
using Hit = std::optional<HitTarget>;

const doc::AssetHash PICTURE = doc::Asset::svg(doc::SharedBytes::copy_of("<svg/>")).hash();

doc::Pin pin(std::uint32_t owner, doc::PinSlot slot, std::string name, std::string type, std::string tag) {
  doc::Pin p;
  p.owner = doc::BlockId{owner};
  p.slot = slot;
  p.name = std::move(name);
  p.type_name = std::move(type);
  p.tag = std::move(tag);
  return p;
}

doc::Label label(std::string name, doc::LabelSide side = doc::LabelSide::Top, float offset = 0.0f) {
  return doc::Label{std::move(name), side, doc::FracVal::from_pixels(offset), false};
}

// At the root:
// - b1 (150, 150)-(330, 255) titled "Adder", typed "u8", with p1 West 0
//   ("in", "bit", tag "A"), p2 East 1 (all empty: placeholders) and p3
//   East 0 ("out", "u1", tag "Z" hidden); rows at y = 180 and 225;
// - b2 (600, 150)-(660, 210), untitled, with an icon (615, 165)-(645, 195);
// - b3 (690, 300)-(780, 390) under image i1 (700, 310)-(760, 370);
// - port p10 with its body at (30, 300)-(75, 330), facing right, "Port 1";
// - area a1 (450, 300)-(600, 390) titled "Zone";
// - text t1 at (900, 30);
// - wire r1 "bus" through (90, 315), (120, 315), (120, 450), (300, 450),
//   (300, 600) with label x1 at 255 px (on (210, 450), a horizontal edge)
//   and x2 at 97.5 px (on (120, 382.5), a vertical one);
// - wires r2 and r3, unlabelled, along y = 540 and y = 555 from x = 450 to 600.
HitScene sample() {
  doc::Block b1;
  b1.rect = cells(10, 10, 12, 7);
  b1.title = label("Adder");
  b1.type_label = label("u8");
  doc::Block b2;
  b2.rect = cells(40, 10, 4, 4);
  b2.icon = doc::Icon{PICTURE, screen_rect(615, 165, 645, 195)};
  doc::Block b3;
  b3.rect = cells(46, 20, 6, 6);
  doc::Pin p3 = pin(1, {doc::PinSide::East, 0}, "out", "u1", "Z");
  p3.tag_hidden = true;
  doc::Pin p10 = pin(0, {doc::PinSide::West, 0}, "Port 1", "", "1");
  p10.rect = cells(2, 20, 3, 2);
  doc::Area a1;
  a1.rect = cells(30, 20, 10, 6);
  a1.title = label("Zone");
  doc::Image i1;
  i1.asset = PICTURE;
  i1.rect = screen_rect(700, 310, 760, 370);
  doc::Text t1;
  t1.pos = {60, 2};
  t1.text = "note";
  doc::Route r1;
  r1.from = doc::PinId{10};
  r1.to = doc::PinId{1};
  r1.name = "bus";
  HitScene scene(DocBuilder()
                     .put(doc::BlockId{1}, b1)
                     .put(doc::BlockId{2}, b2)
                     .put(doc::BlockId{3}, b3)
                     .put(doc::PinId{1}, pin(1, {doc::PinSide::West, 0}, "in", "bit", "A"))
                     .put(doc::PinId{2}, pin(1, {doc::PinSide::East, 1}, "", "", ""))
                     .put(doc::PinId{3}, p3)
                     .put(doc::PinId{10}, p10)
                     .put(doc::AreaId{1}, a1)
                     .put(doc::ImageId{1}, i1)
                     .put(doc::TextId{1}, t1)
                     .put(doc::RouteId{1}, r1)
                     .route(2, 0, 10, 2)
                     .route(3, 0, 10, 3)
                     .label(1, 1, std::int64_t{255} << 24)
                     .label(2, 1, std::int64_t{195} << 23)
                     .build());
  scene.lay(1, {{6, 21}, {8, 21}, {8, 30}, {20, 30}, {20, 40}});
  scene.lay(2, {{30, 36}, {40, 36}});
  scene.lay(3, {{30, 37}, {40, 37}});
  return scene;
}

H pin_hit(std::uint32_t id, PinPart part, float row_offset, doc::PinSide side) {
  return {H::Pin{doc::PinId{id}, part, row_offset, side}};
}

geom::Pos2 centre(const geom::Rect& r) { return r.center(); }

// The pins of the scene's blocks and ports drawn in the mode: the boxes
// their texts are drawn in.
DrawFixture pins_drawn(HitScene& scene, const shape::ShapeMode& mode) {
  DrawFixture out;
  const Drawing d = scene.drawing();
  const auto accents = scene.presentation.shape_accents(std::nullopt);
  for (const auto& [id, shape] : d.shapes()) {
    if (const auto* block = shape.block()) block->render_pins_ng(accents, mode, out.ctx());
    if (const auto* port = shape.port()) port->render_ng(accents, mode, out.ctx());
  }
  return out;
}

// Resolves the point in the sample with a fresh painter.
struct Resolver {
  HitScene scene = sample();
  DrawFixture fx;

  Hit at(geom::Pos2 p) {
    const Drawing d = scene.drawing();
    return resolve_at_pos(d, p, fx.ctx());
  }

  // The boxes texts are drawn in, with the placeholders of a selection.
  DrawFixture drawn_pins() { return pins_drawn(scene, shape::ShapeMode::Selected{}); }
};

TEST(HitResolve, EachDrawnPinTextIsHitAtItsCentre) {
  Resolver r;
  both_ways(r.scene, [&](const Drawing&) {
    DrawFixture drawn = r.drawn_pins();
    const auto box = [&](std::string_view text) {
      const auto found = drawn.box_of(text);
      EXPECT_TRUE(found) << "not drawn: " << text;
      return found.value_or(geom::Rect{});
    };
    struct Case {
      std::string_view text;
      H expected;
    };
    const std::vector<Case> cases = {
        {"in", pin_hit(1, PinPart::Name, 0.0f, doc::PinSide::West)},
        {"bit", pin_hit(1, PinPart::Type, 0.0f, doc::PinSide::West)},
        {"A", pin_hit(1, PinPart::Tag, 0.0f, doc::PinSide::West)},
        {"out", pin_hit(3, PinPart::Name, 0.0f, doc::PinSide::East)},
        {"u1", pin_hit(3, PinPart::Type, 0.0f, doc::PinSide::East)},
        // Placeholders of the empty pin are hit where they are drawn.
        {"Add name", pin_hit(2, PinPart::Name, 45.0f, doc::PinSide::East)},
        {"+tag", pin_hit(2, PinPart::Tag, 45.0f, doc::PinSide::East)},
        // Port texts win over the port's body beneath them.
        {"Port 1", pin_hit(10, PinPart::Name, 0.0f, doc::PinSide::West)},
        {"1", pin_hit(10, PinPart::Tag, 0.0f, doc::PinSide::West)},
    };
    for (const Case& c : cases) EXPECT_EQ(r.at(centre(box(c.text))), c.expected) << c.text;

    // "Add type" is drawn twice: for p2 (first) and for the port.
    std::vector<geom::Rect> add_type;
    for (const auto& op : drawn.all<paint::WrappedTextOp>())
      if (op.text == "Add type") add_type.push_back(op.rect);
    ASSERT_EQ(add_type.size(), 2u);
    EXPECT_EQ(r.at(centre(add_type[0])), pin_hit(2, PinPart::Type, 45.0f, doc::PinSide::East));
    EXPECT_EQ(r.at(centre(add_type[1])), pin_hit(10, PinPart::Type, 0.0f, doc::PinSide::West));
  });
}

TEST(HitResolve, PassesInPriorityOrder) {
  Resolver r;
  both_ways(r.scene, [&](const Drawing&) {
    struct Case {
      const char* what;
      geom::Pos2 at;
      Hit expected;
    };
    const std::vector<Case> cases = {
        {"far from everything", {-500, -500}, std::nullopt},
        {"a block's middle", {240, 202.5f}, H{H::Shape{ShapeId::rect({1})}}},
        {"the title anchor, on the block's top edge", {240, 150}, H{H::Title{ShapeId::rect({1})}}},
        {"an empty title still has its 20 px box", {630, 140}, H{H::Title{ShapeId::rect({2})}}},
        {"the type label", {155, 140}, H{H::BlockType{doc::BlockId{1}}}},
        {"a hidden tag is not hit", {336, 170.55f}, std::nullopt},
        {"a port body no text covers", {74, 329}, H{H::PortBody{doc::PinId{10}}}},
        {"a label over a horizontal edge", {210, 441}, H{H::RouteLabel{doc::RouteId{1}, doc::RouteLabelId{1}}}},
        {"a label turned beside a vertical edge", {127, 382.5f}, H{H::RouteLabel{doc::RouteId{1}, doc::RouteLabelId{2}}}},
        {"10 px from an edge", {310, 520}, H{H::Route{doc::RouteId{1}}}},
        {"11 px from an edge", {311, 520}, std::nullopt},
        {"near an edge but within 10.5 px of the end anchor", {305, 593}, std::nullopt},
        {"equally near two wires: the earlier", {525, 547.5f}, H{H::Route{doc::RouteId{2}}}},
        {"an icon", {630, 180}, H{H::Shape{ShapeId::icon({2})}}},
        {"an image over a block", {730, 340}, H{H::Shape{ShapeId::image({1})}}},
        {"the block beside the image", {775, 385}, H{H::Shape{ShapeId::rect({3})}}},
        {"an area's title", {525, 292}, H{H::Title{ShapeId::area({1})}}},
        {"inside an area's outline band", {452, 350}, H{H::Shape{ShapeId::area({1})}}},
        {"outside the band, inside the area", {460, 350}, std::nullopt},
        {"11.9 px below the area's title handle", {525, 311.9f}, H{H::Shape{ShapeId::area({1})}}},
        {"12 px below it", {525, 312}, std::nullopt},
        {"a text box", {902, 32}, H{H::Shape{ShapeId::text({1})}}},
        {"NaN", {std::nanf(""), 200}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(r.at(c.at), c.expected) << c.what;
  });
}

TEST(HitResolve, StubsAndTagsReachAsDrawn) {
  Resolver r;
  both_ways(r.scene, [&](const Drawing&) {
    DrawFixture drawn = r.drawn_pins();
    // Tag boxes with their slack, to make sure the stub points lie outside.
    const geom::Rect plus_tag = grown(*drawn.box_of("+tag"), TEXT_HIT_SLACK);
    const geom::Rect tag_a = grown(*drawn.box_of("A"), TEXT_HIT_SLACK);

    // p2's stub is (330, 220)-(345, 230); its "+tag" starts 3.75 px right of
    // the edge, its middle 9.45 px above the row.
    EXPECT_NEAR(drawn.box_of("+tag")->min.x, 333.75f, 1e-4f);
    EXPECT_NEAR(centre(*drawn.box_of("+tag")).y, 225.0f - 9.45f, 1e-3f);
    ASSERT_TRUE(plus_tag.contains({340, 221}));
    EXPECT_EQ(r.at({340, 221}), pin_hit(2, PinPart::Tag, 45.0f, doc::PinSide::East)) << "the tag wins over the stub";
    ASSERT_FALSE(plus_tag.contains({344, 229.9f}));
    EXPECT_EQ(r.at({344, 229.9f}), pin_hit(2, PinPart::Stub, 45.0f, doc::PinSide::East));
    EXPECT_EQ(r.at({345, 230}), pin_hit(2, PinPart::Stub, 45.0f, doc::PinSide::East)) << "edges count";
    EXPECT_EQ(r.at({345.1f, 230}), std::nullopt) << "no slack on stubs";

    // p1's stub is (135, 175)-(150, 185), on the West.
    ASSERT_FALSE(tag_a.contains({136, 184}));
    EXPECT_EQ(r.at({136, 184}), pin_hit(1, PinPart::Stub, 0.0f, doc::PinSide::West));
    // p3's tag is hidden: its stub alone answers.
    EXPECT_EQ(r.at({340, 176}), pin_hit(3, PinPart::Stub, 0.0f, doc::PinSide::East));
    // The port faces right: its stub runs from its right end, at its middle.
    EXPECT_EQ(r.at({89, 319}), pin_hit(10, PinPart::Stub, 0.0f, doc::PinSide::West));
    ASSERT_FALSE(grown(*drawn.box_of("Port 1"), TEXT_HIT_SLACK).contains({16, 319}));
    EXPECT_EQ(r.at({16, 319}), std::nullopt) << "no stub on the side it does not face";

    // Texts over shapes reach 4 px past their box, no further.
    const geom::Rect name = *drawn.box_of("in");
    EXPECT_EQ(r.at({name.max.x + 4.0f, name.center().y}), pin_hit(1, PinPart::Name, 0.0f, doc::PinSide::West));
  });
}

TEST(HitResolve, TitleAndTypeBoxesFollowTheirLabels) {
  // b1 is 60 px wide with a title wider than itself, offset 500 px: it is
  // drawn centred and hit there, not where the offset alone would put it.
  // b2 has an empty type label, offset 40 px: its "Add type" box is not
  // clamped. b3's title and type label are hidden. b4's title sits across
  // its middle, b5's below it.
  doc::Block b1;
  b1.rect = cells(0, 10, 4, 4);
  b1.title = label("a rather long title", doc::LabelSide::Top, 500.0f);
  doc::Block b2;
  b2.rect = cells(20, 10, 4, 4);
  b2.type_label = label("", doc::LabelSide::Bottom, 40.0f);
  doc::Block b3;
  b3.rect = cells(40, 10, 4, 4);
  b3.title = label("shown");
  b3.title.hidden = true;
  b3.type_label = label("typed", doc::LabelSide::Center);
  b3.type_label.hidden = true;
  doc::Block b4;
  b4.rect = cells(0, 30, 8, 4);
  b4.title = label("mid", doc::LabelSide::Center);
  doc::Block b5;
  b5.rect = cells(20, 30, 8, 4);
  b5.title = label("low", doc::LabelSide::Bottom);
  HitScene scene(DocBuilder()
                     .put(doc::BlockId{1}, b1)
                     .put(doc::BlockId{2}, b2)
                     .put(doc::BlockId{3}, b3)
                     .put(doc::BlockId{4}, b4)
                     .put(doc::BlockId{5}, b5)
                     .build());
  DrawFixture fx;
  both_ways(scene, [&](const Drawing& d) {
    const auto at = [&](geom::Pos2 p) { return resolve_at_pos(d, p, fx.ctx()); };

    EXPECT_EQ(at({30, 140}), (H{H::Title{ShapeId::rect({1})}}));
    EXPECT_EQ(at({530, 140}), std::nullopt);
    EXPECT_EQ(title_at_pos(d, {30, 140}, fx.ctx()), ShapeId::rect({1}));

    const float w = fx.recording.text_size("Add type", fx.theme.fonts[paint::FONT_TYPE]).x;
    const float left = 300.0f + 40.0f;
    EXPECT_EQ(at({left + w + 10.0f + 3.9f, 220}), (H{H::BlockType{doc::BlockId{2}}})) << "past the block, unclamped";
    EXPECT_EQ(at({left + w + 10.0f + 4.5f, 220}), std::nullopt);
    EXPECT_EQ(at({left, 210 + 15 + 4}), (H{H::BlockType{doc::BlockId{2}}})) << "15 px below the bottom, with slack";

    // Hidden labels are not drawn, so they are not hit: the block answers.
    EXPECT_EQ(at({630, 152}), (H{H::Shape{ShapeId::rect({3})}}));
    EXPECT_EQ(at({610, 180}), (H{H::Shape{ShapeId::rect({3})}}));
    EXPECT_EQ(title_at_pos(d, {630, 140}, fx.ctx()), std::nullopt);

    // Across the middle (7.5 px either side of it) and below the bottom edge.
    EXPECT_EQ(at({60, 480 - 7.5f - 4.0f}), (H{H::Title{ShapeId::rect({4})}}));
    EXPECT_EQ(at({60, 480 - 7.5f - 4.5f}), (H{H::Shape{ShapeId::rect({4})}}));
    EXPECT_EQ(at({360, 510 + 15 + 4}), (H{H::Title{ShapeId::rect({5})}}));
    EXPECT_EQ(at({360, 510 + 15 + 4.5f}), std::nullopt);
  });
}

TEST(HitResolve, ALongTitleIsHitWhereItsShownPartIsDrawn) {
  // A title of 20,000 words is cut to its first characters: its box is
  // the cut text's, centred on the block, and nothing past it is a title.
  std::string name;
  while (name.size() < 100'000) name += "word ";
  doc::Block b1;
  b1.rect = cells(0, 10, 4, 4);
  b1.title = label(name, doc::LabelSide::Top, 300.0f);
  HitScene scene(DocBuilder().put(doc::BlockId{1}, b1).build());
  DrawFixture fx;
  const render::ShownTitle cut = render::shown_title(name);
  const std::string shown(cut.text());
  const float w = fx.recording.text_size(shown, fx.theme.fonts[paint::FONT_TITLE]).x;
  ASSERT_LT(shown.size(), name.size());
  both_ways(scene, [&](const Drawing& d) {
    const float right = 30.0f + hit_detail::label_box_width(w) / 2.0f + TEXT_HIT_SLACK;
    EXPECT_EQ(title_at_pos(d, {right - 0.5f, 140}, fx.ctx()), ShapeId::rect({1}));
    EXPECT_EQ(title_at_pos(d, {right + 0.5f, 140}, fx.ctx()), std::nullopt);
  });
}

TEST(HitResolve, OverlappingAreas) {
  // a1 (0, 0)-(150, 150) and a2 (0, 0)-(300, 150) share their left edge;
  // a2's untitled box, moved 75 px left, lies on a1's at (65, -15)-(85, 0).
  doc::Area a1;
  a1.rect = cells(0, 0, 10, 10);
  a1.title = label("");
  doc::Area a2;
  a2.rect = cells(0, 0, 20, 10);
  a2.title = label("", doc::LabelSide::Top, -75.0f);
  HitScene scene(DocBuilder().put(doc::AreaId{1}, a1).put(doc::AreaId{2}, a2).build());
  DrawFixture fx;
  both_ways(scene, [&](const Drawing& d) {
    EXPECT_EQ(shape_at_pos(d, {1, 75}), ShapeId::area({2})) << "of two outlines the higher id";
    EXPECT_EQ(title_at_pos(d, {75, -7.5f}, fx.ctx()), ShapeId::area({1})) << "of two titles the lower id";
    EXPECT_EQ(resolve_at_pos(d, {75, -7.5f}, fx.ctx()), (H{H::Title{ShapeId::area({1})}}));
  });
}

TEST(HitResolve, PortsFacingLeftAndPortsOfABlockScope) {
  // Inside b1: p1 (West, not flipped) faces right; p2 (West, flipped) and
  // p3 (East, not flipped) face left; p4's body overlaps p1's at x 60..75.
  doc::Pin p1 = pin(1, {doc::PinSide::West, 0}, "one", "", "");
  p1.rect = cells(2, 20, 3, 2);
  doc::Pin p2 = pin(1, {doc::PinSide::West, 1}, "two", "", "");
  p2.rect = cells(10, 20, 3, 2);
  p2.flip_lr = true;
  doc::Pin p3 = pin(1, {doc::PinSide::East, 0}, "", "", "");
  p3.rect = cells(2, 30, 3, 2);
  p3.tag_hidden = true;
  doc::Pin p4 = pin(1, {doc::PinSide::East, 1}, "four", "", "");
  p4.rect = cells(4, 20, 3, 2);
  HitScene scene(DocBuilder()
                     .block(1, 0, cells(0, 0, 40, 40))
                     .put(doc::PinId{1}, p1)
                     .put(doc::PinId{2}, p2)
                     .put(doc::PinId{3}, p3)
                     .put(doc::PinId{4}, p4)
                     .build(),
                 {doc::BlockId{1}});
  DrawFixture fx;
  both_ways(scene, [&](const Drawing& d) {
    const auto at = [&](geom::Pos2 p) { return resolve_at_pos(d, p, fx.ctx()); };
    // p2's stub runs left from its body (150, 300)-(195, 330): (135, 310)-(150, 320).
    EXPECT_EQ(at({140, 319.5f}), pin_hit(2, PinPart::Stub, 45.0f, doc::PinSide::West));
    EXPECT_EQ(at({16, 319}), std::nullopt) << "p1 faces right: nothing on its left";
    EXPECT_EQ(at({15, 465}), pin_hit(3, PinPart::Stub, 0.0f, doc::PinSide::East)) << "p3 faces left";
    // Overlapping bodies: the highest id.
    EXPECT_EQ(port_body_at(d, {70, 329}), (H{H::PortBody{doc::PinId{4}}}));
    // A name is centred 7.5 px right of the middle when its port faces left.
    const float h = fx.recording.text_size("two", fx.theme.fonts[paint::FONT_PIN_NAME]).y;
    EXPECT_EQ(at({180, 307.5f - h / 2.0f - 4.0f}), pin_hit(2, PinPart::Name, 45.0f, doc::PinSide::West));
    // The scope's own block is not a candidate shape here.
    EXPECT_EQ(at({300, 300}), std::nullopt);
  });
}

TEST(HitResolve, TextsBeyondTheirShapesAreFoundThroughTheIndexToo) {
  // p1's tag runs far right of b1 (0, 0)-(60, 60); b2 (300, 0)-(360, 60) is
  // too short for p2 at slot 3, drawn on row 165; p10's long name sticks
  // out of its body on both sides; r1 is unnamed and labelled at its start
  // (600, 300), its placeholder sticking out left of the wire.
  doc::Pin p10 = pin(0, {doc::PinSide::West, 0}, "a very long port name indeed", "", "");
  p10.rect = cells(2, 20, 3, 2);
  HitScene scene(DocBuilder()
                     .block(1, 0, cells(0, 0, 4, 4))
                     .block(2, 0, cells(20, 0, 4, 4))
                     .put(doc::PinId{1}, pin(1, {doc::PinSide::East, 0}, "", "", "a_rather_long_tag_name"))
                     .put(doc::PinId{2}, pin(2, {doc::PinSide::West, 3}, "low", "", ""))
                     .put(doc::PinId{10}, p10)
                     .route(1, 0, 10, 1)
                     .label(1, 1, 0)
                     .build());
  scene.lay(1, {{40, 20}, {50, 20}});
  DrawFixture fx;
  DrawFixture drawn = pins_drawn(scene, shape::ShapeMode::Plain{});
  const geom::Rect tag = *drawn.box_of("a_rather_long_tag_name");
  const geom::Rect low = *drawn.box_of("low");
  const geom::Rect name = *drawn.box_of("a very long port name indeed");
  const geom::Vec2 label = fx.recording.text_size("Add route label", fx.theme.fonts[paint::FONT_ROUTE_LABEL]);
  ASSERT_GT(tag.max.x, 60.0f + 30.0f) << "the tag should end beyond the drawn estimate";
  both_ways(scene, [&](const Drawing& d) {
    const auto at = [&](geom::Pos2 p) { return resolve_at_pos(d, p, fx.ctx()); };
    EXPECT_EQ(at({tag.max.x + 3, tag.center().y}), pin_hit(1, PinPart::Tag, 0.0f, doc::PinSide::East));
    EXPECT_EQ(at(low.center()), pin_hit(2, PinPart::Name, 135.0f, doc::PinSide::West));
    EXPECT_EQ(at({286, 169.5f}), pin_hit(2, PinPart::Stub, 135.0f, doc::PinSide::West));
    EXPECT_EQ(anchor_at_pos(d, {275, 165}), doc::PinId{2});
    EXPECT_EQ(at({name.min.x - 3, name.center().y}), pin_hit(10, PinPart::Name, 0.0f, doc::PinSide::West));
    EXPECT_EQ(at({name.max.x + 3, name.center().y}), pin_hit(10, PinPart::Name, 0.0f, doc::PinSide::West));
    EXPECT_EQ(at({600 - label.x / 2 + 1, 297}), (H{H::RouteLabel{doc::RouteId{1}, doc::RouteLabelId{1}}}));
  });
}

}  // namespace
}  // namespace quernel::editor::widget
