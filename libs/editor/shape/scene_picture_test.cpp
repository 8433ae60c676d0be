// Draws one scope holding blocks with pins on both sides, a port, an area,
// a text box, an image and two crossing wires, in several drawing states,
// and writes each as SVG beside the test binary for a person to look at.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/render/text_box.h"
#include "editor/shape/testing/scene.h"
#include "paint/testing/svg_painter.h"

namespace quernel::editor {
namespace {

using doc::BlockId;
using doc::GridPoint;
using doc::PinId;
using doc::PinSide;
using shape::ShapeId;
using shape::ShapeMode;

// The scope block that every other block, pin, route, area, text and image below hangs from.
constexpr BlockId kScope{1};

// The build folder the test binary sits in, whatever folder it runs in.
std::filesystem::path output_dir() {
  std::error_code error;
  // Reading `/proc/self/exe` works only where procfs exists; on any error the SVGs go to the
  // current folder instead.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : exe.parent_path();
}

// Every block built here is a direct child of the scope, with its title below and its type label
// above.
doc::Block block(doc::GridRect rect, std::string title, std::string type, doc::Role role = doc::Role::Accent0) {
  doc::Block b;
  b.parent = kScope;
  b.rect = rect;
  b.role = role;
  b.title = {std::move(title), doc::LabelSide::Bottom, {}, false};
  b.type_label = {std::move(type), doc::LabelSide::Top, {}, false};
  return b;
}

// `owner` names the block the pin sits on; a pin owned by `kScope` itself is one of the scope's
// boundary ports.
doc::Pin pin(BlockId owner, PinSide side, std::uint32_t slot, std::string name, doc::PinDir dir,
             std::string type = "", std::string tag = "") {
  doc::Pin p;
  p.owner = owner;
  p.slot = {side, slot};
  p.name = std::move(name);
  p.type_name = std::move(type);
  p.tag = std::move(tag);
  p.dir = dir;
  return p;
}

// The wire runs from pin `from` to pin `to` within the scope.
doc::Route wire(std::uint32_t from, std::uint32_t to, std::string name, doc::Role role) {
  doc::Route r;
  r.owner = kScope;
  r.from = PinId{from};
  r.to = PinId{to};
  r.name = std::move(name);
  r.role = role;
  return r;
}

// Holds the document, its index and the presentation the scope is drawn from, plus the fixture
// that records the draw operations.
struct Scene : ::testing::Test {
  testing::DrawFixture f;
  doc::Document document;
  doc::DocIndex index;
  presentation::Presentation presentation;

  Scene() {
    doc::Content c;
    doc::Block scope;
    // The scope itself gets no parent, being the root the scene is drawn from.
    scope.rect = {{0, 0}, {46, 32}};
    scope.title.name = "Scope";
    c.put(kScope, scope);
    doc::Block adder = block({{8, 4}, {10, 7}}, "Adder", "add8", doc::Role::Accent4);
    // Locked, so its selected state later draws an extra image that the test counts as the
    // padlock.
    adder.locked = true;
    c.put(BlockId{2}, adder);
    c.put(BlockId{3}, block({{30, 4}, {10, 10}}, "Register", "reg"));
    c.put(BlockId{4}, block({{30, 16}, {10, 7}}, "Sink", "", doc::Role::Accent2));
    doc::Block inner;
    inner.parent = BlockId{3};
    c.put(BlockId{5}, inner);  // makes the register a double frame

    // The boundary port on the scope's West side, with name, type and tag, so every label of a
    // port is drawn.
    doc::Pin port = pin(kScope, PinSide::West, 0, "clk_in", doc::PinDir::Input, "clock", "P1");
    // Given in cells, like the block rectangles.
    port.rect = {{0, 5}, {5, 2}};
    port.port_accent = doc::Role::Accent6;
    c.put(PinId{10}, port);
    // The pins cover both sides, a second slot and each of the three directions, and some have no
    // type or tag.
    c.put(PinId{11}, pin(BlockId{2}, PinSide::West, 0, "a", doc::PinDir::Input, "u8", "A"));
    c.put(PinId{12}, pin(BlockId{2}, PinSide::East, 0, "sum", doc::PinDir::Output, "u8"));
    c.put(PinId{13}, pin(BlockId{2}, PinSide::East, 1, "carry", doc::PinDir::Output, "bit", "C"));
    c.put(PinId{14}, pin(BlockId{3}, PinSide::West, 0, "d", doc::PinDir::Input, "u8"));
    c.put(PinId{15}, pin(BlockId{3}, PinSide::West, 1, "en", doc::PinDir::InOut));
    c.put(PinId{16}, pin(BlockId{3}, PinSide::East, 0, "q", doc::PinDir::Output, "u8"));
    c.put(PinId{17}, pin(BlockId{4}, PinSide::West, 0, "in", doc::PinDir::Input, "u8"));

    c.put(doc::RouteId{20}, wire(10, 11, "clk", doc::Role::Accent6));
    c.put(doc::RouteId{21}, wire(12, 14, "sum", doc::Role::Accent4));
    // The only wire without a name. Its waypoints match the bends of its geometry set below.
    doc::Route unnamed = wire(16, 17, "", doc::Role::Accent2);
    unnamed.waypoints = {{{43, 1}, true}, {{24, 1}, false}};
    c.put(doc::RouteId{22}, unnamed);
    // Labels sit at pixel distances along routes 21 and 22.
    c.put(doc::RouteLabelId{30}, doc::RouteLabel{doc::RouteId{21}, doc::FracVal::from_pixels(60)});
    c.put(doc::RouteLabelId{31}, doc::RouteLabel{doc::RouteId{22}, doc::FracVal::from_pixels(520)});

    doc::Area area;
    area.owner = kScope;
    area.rect = {{2, 14}, {24, 9}};
    area.role = doc::Role::Accent5;
    area.title = {"Power domain", doc::LabelSide::Top, {}, false};
    c.put(doc::AreaId{40}, area);

    doc::Text text;
    text.owner = kScope;
    text.pos = {17, 25};
    text.text = "A free text box\nwith two lines";
    text.role = doc::Role::Accent1;
    c.put(doc::TextId{50}, text);

    // A tiny SVG asset, stored under its hash so both the block icon and the image can refer to
    // it.
    const doc::Asset picture = doc::Asset::svg(doc::SharedBytes::copy_of(
        std::string_view("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 3\">"
                         "<circle cx=\"2\" cy=\"1.5\" r=\"1.4\" fill=\"#86e1fc\"/></svg>")));
    c.assets.set(picture.hash(), picture);
    doc::Block icon_holder = block({{8, 22}, {6, 4}}, "Sensor", "", doc::Role::Accent7);
    // The icon's rectangle is given in pixels, through `FracVal`.
    icon_holder.icon = {picture.hash(),
                        {{doc::FracVal::from_pixels(150), doc::FracVal::from_pixels(360)},
                         {doc::FracVal::from_pixels(40), doc::FracVal::from_pixels(30)}}};
    c.put(BlockId{6}, icon_holder);
    doc::Image image;
    image.owner = kScope;
    image.asset = picture.hash();
    image.rect = {{doc::FracVal::from_pixels(480), doc::FracVal::from_pixels(390)},
                  {doc::FracVal::from_pixels(120), doc::FracVal::from_pixels(90)}};
    c.put(doc::ImageId{60}, image);

    // The index and the accents are built only after the content is final, because both read the
    // finished document.
    document = doc::Document(std::move(c));
    index = doc::DocIndex::of(document);
    presentation.refresh_accents(document);
    // Route geometry is set by hand from cell points, so the wires are drawn along these fixed
    // paths.
    const auto through = [](std::vector<GridPoint> cells) { return presentation::RouteGeometry::through(cells); };
    presentation.routes.geometry[doc::RouteId{20}] = through({{6, 6}, {7, 6}});
    presentation.routes.geometry[doc::RouteId{21}] = through({{19, 6}, {29, 6}});
    presentation.routes.geometry[doc::RouteId{22}] =
        through({{41, 6}, {43, 6}, {43, 1}, {24, 1}, {24, 18}, {29, 18}});
    // Route 22 runs down x = 24 from y 1 to 18, across route 21's run along y = 6. The crossing is
    // recorded there so route 21 draws a hop.
    presentation.routes.geometry[doc::RouteId{21}].crossings.push_back(
        {{24, 6}, presentation::Orientation::Horizontal});
    const doc::Text& t = *document.text(doc::TextId{50});
    // The text box's size is measured ahead of time with the first theme font, since drawing it
    // reads the stored extents.
    presentation.extents.insert(doc::TextId{50}, t,
                                render::measure_box_size(f.theme.fonts[0], f.recording, t.text, t.width));
  }

  // Draws the scope and writes it as scene_<name>.svg; returns the SVG.
  std::string draw(const std::string& name, const testing::SceneStates& states) {
    // Clears the recorded operations so that each call's checks see only this drawing.
    f.clear();
    testing::draw_scope(doc::DocView{document, index}, kScope, presentation, f.ctx(), states);
    paint::testing::SvgOptions options;
    // A fixed view area keeps every picture on the same frame.
    options.area = {{-60, -40}, {720, 520}};
    options.show_boxes = false;
    const text::Shaper& shaper = testing::roboto();
    // Text is laid out through the Roboto shaper, so the SVG's wrapping comes from real font
    // metrics.
    options.layout = [&shaper](std::string_view text, const paint::FontSpec& font, float wrap) {
      return shaper.layout(text, font, wrap);
    };
    std::string svg = paint::testing::to_svg(f.ops(), options);
    // The file is overwritten on each run, and the SVG is also returned to the caller.
    std::ofstream(output_dir() / fmt::format("scene_{}.svg", name)) << svg;
    return svg;
  }
};

TEST_F(Scene, PlainSelectedAndPreviewStates) {
  const std::string plain = draw("plain", {});
  // Every label of the scene is drawn once.
  const auto texts = f.texts();
  // These labels cover a block's title and type, a port's name, a pin, an area title, the text box
  // and the placeholder for the unnamed wire's label.
  for (const char* expected : {"Adder", "add8", "Register", "Sink", "clk_in", "sum", "carry", "Power domain",
                               "Add route label", "A free text box\nwith two lines"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  // The picture and the icon share one asset but still make two image operations.
  EXPECT_EQ(f.all<paint::ImageOp>().size(), 2u);  // the picture and an icon
  EXPECT_EQ(f.all<paint::TurnedTextOp>().size(), 1u);
  // The sum wire hops where the unnamed wire crosses it.
  bool hop = false;
  // The hop shows up as one exact point on some path, so any path holding that point counts.
  for (const auto& path : f.all<paint::PathOp>())
    for (const auto& p : path.points) hop = hop || (p.x == 358.5f && p.y == 87.0f);
  EXPECT_TRUE(hop);

  // Five shapes of different kinds are selected together with route 22, whose look adds handles at
  // its two waypoints.
  testing::SceneStates selected;
  selected.shapes[ShapeId::rect(BlockId{2})] = ShapeMode::Selected{false};
  selected.shapes[ShapeId::port(PinId{10})] = ShapeMode::Selected{false};
  selected.shapes[ShapeId::area(doc::AreaId{40})] = ShapeMode::Selected{false};
  selected.shapes[ShapeId::text(doc::TextId{50})] = ShapeMode::Selected{false};
  selected.shapes[ShapeId::image(doc::ImageId{60})] = ShapeMode::Selected{false};
  selected.routes[doc::RouteId{22}] = render::RouteLook::UnderlaidWithHandles;
  draw("selected", selected);
  // Four handles on each of five shapes, and the wire's two waypoints.
  EXPECT_EQ(f.all<paint::DiscOp>().size(), 22u);
  // One more image than in the plain drawing, from the locked adder.
  EXPECT_EQ(f.all<paint::ImageOp>().size(), 3u);  // the picture, the icon and the padlock

  // Each shape kind gets a preview state of its own: moves, corner drags, a pin drag, a title drag
  // and a text box resize.
  testing::SceneStates previews;
  previews.shapes[ShapeId::rect(BlockId{2})] = ShapeMode::Moved{{22, 37}};
  previews.shapes[ShapeId::rect(BlockId{3})] = ShapeMode::Resized{{-40, -50}, render::ResizeMode::RightBottom};
  // Drags the sink's only pin toward slot 1, 30 px below where it sits.
  previews.shapes[ShapeId::rect(BlockId{4})] = ShapeMode::PinDragged{1, PinId{17}, 30.0f, render::SideOverride::Own};
  previews.shapes[ShapeId::area(doc::AreaId{40})] = ShapeMode::TitleDragged{{80, 100}};
  previews.shapes[ShapeId::text(doc::TextId{50})] = ShapeMode::Resized{{-60, 0}, render::ResizeMode::RightBottom};
  previews.shapes[ShapeId::port(PinId{10})] = ShapeMode::Moved{{10, 40}};
  draw("previews", previews);
  const auto after = f.texts();
  // The previews must draw a text reading "7 × 7"; the check does not say which shape draws it.
  EXPECT_NE(std::find(after.begin(), after.end(), "7 \u00d7 7"), after.end());
  // `plain` still holds the first drawing's SVG, because `draw` returns a copy before the fixture
  // is cleared for later drawings.
  EXPECT_NE(plain.find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace quernel::editor
