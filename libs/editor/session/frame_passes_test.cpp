// What a scope's scene and its drag frames draw, on random scopes of blocks
// with pins and icons, wires with many labels, text boxes, areas and
// pictures: the same as the plain drawing of each shape, and the same
// whatever the shaper's layouts held before (a frame begins its pass and
// reserves its list as the scene does, which may change what is kept and
// where the list lies, never what it records).

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "doc/hash.h"
#include "doc/shared_bytes.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/session/drag_frame.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/random_picks.h"
#include "editor/shape/testing/scene.h"
#include "editor/widget/scene.h"
#include "store/document_file.h"

namespace quernel::editor::session {
namespace {

using editor::testing::RandomPicks;

// A picture that has a size, and one that has none (no svg element), each
// shown by several icons and images.
const std::string SIZED = "<svg width='4' height='3'/>";
const std::string SIZELESS = "<g/>";

std::string hash_of(const std::string& svg) {
  return doc::hex_text(doc::Asset::svg(doc::SharedBytes::copy_of(svg)).hash().bytes);
}

std::string point(int x, int y) { return R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}"; }
std::string cell_rect(int x, int y, int w, int h) {
  return R"({"top_left":)" + point(x, y) + R"(,"size":{"w":)" + std::to_string(w) + R"(,"h":)" + std::to_string(h) +
         "}}";
}
// A screen rectangle in free pixels.
std::string screen_rect(int x, int y, int w, int h) {
  const auto frac = [](int px) { return std::to_string(std::int64_t{px} << 24); };
  return R"({"top_left":{"x":)" + frac(x) + R"(,"y":)" + frac(y) + R"(},"size":{"w":)" + frac(w) + R"(,"h":)" +
         frac(h) + "}}";
}

// Blocks (some overlapping, some with icons) with named and tagged pins,
// wires between them carrying up to 40 labels each, text boxes of a few
// repeated texts, an area, and images; at the root.
std::string random_document(RandomPicks& random) {
  const std::string hashes[] = {hash_of(SIZED), hash_of(SIZELESS)};
  const std::string words[] = {"in", "out", "clk", "a longer name", ""};
  std::string blocks;
  std::string pins;
  std::string routes;
  std::string labels;
  std::string texts;
  std::string images;
  const auto add = [](std::string& list, const std::string& entry) { list += (list.empty() ? "" : ",") + entry; };
  const int block_count = 2 + random.pick(6);
  int pin = 0;
  std::vector<int> pin_ids;
  for (int b = 1; b <= block_count; ++b) {
    const int x = random.pick(40);
    const int y = random.pick(30);
    std::string record = R"("b)" + std::to_string(b) + R"(":{"rect":)" + cell_rect(x, y, 6 + random.pick(4), 8) +
                         R"(,"title":{"name":")" + words[random.pick(4)] + R"("})";
    if (random.pick(2) == 0)
      record += R"(,"icon":{"asset":")" + hashes[random.pick(2)] + R"(","rect":)" +
                screen_rect(15 * x + 15, 15 * y + 15, 30, 30) + "}";
    add(blocks, record + "}");
    for (int k = 0, n = random.pick(4); k < n; ++k) {
      pin_ids.push_back(++pin);
      add(pins, R"("p)" + std::to_string(pin) + R"(":{"owner":"b)" + std::to_string(b) + R"(","name":")" +
                    words[random.pick(5)] + R"(","tag":")" + words[random.pick(5)] + R"(","slot":{"side":")" +
                    (k % 2 == 0 ? "West" : "East") + R"(","offset":)" + std::to_string(k / 2) + "}}");
    }
  }
  int label = 0;
  for (int r = 1; pin_ids.size() >= 2 && r <= 3; ++r) {
    const std::vector<int> ends = random.some_of(pin_ids, 2);
    add(routes, R"("r)" + std::to_string(r) + R"(":{"from":"p)" + std::to_string(ends[0]) + R"(","to":"p)" +
                    std::to_string(ends[1]) + R"(","name":")" + words[random.pick(5)] +
                    R"(","waypoints":[{"pos":)" + point(random.pick(50), random.pick(40)) + "}]}");
    for (int k = 0, n = random.pick(40); k < n; ++k)
      add(labels, R"("x)" + std::to_string(++label) + R"(":{"owner":"r)" + std::to_string(r) + R"(","pos":)" +
                      std::to_string(std::int64_t{random.pick(1200)} << 24) + "}");
  }
  for (int t = 1, n = random.pick(30); t <= n; ++t)
    add(texts, R"("t)" + std::to_string(t) + R"(":{"text":")" + words[random.pick(4)] + R"(","pos":)" +
                   point(random.pick(50), random.pick(40)) + "}");
  for (int i = 1, n = random.pick(4); i <= n; ++i)
    add(images, R"("i)" + std::to_string(i) + R"(":{"asset":")" + hashes[random.pick(2)] + R"(","rect":)" +
                    screen_rect(random.pick(600), random.pick(400), 45, 30) + "}");
  return R"({"version":3,"blocks":{)" + blocks + R"(},"pins":{)" + pins + R"(},"routes":{)" + routes +
         R"(},"route_labels":{)" + labels + R"(},"texts":{)" + texts + R"(},"images":{)" + images +
         R"(},"areas":{"a1":{"rect":)" + cell_rect(1, 1, 20, 12) + R"(,"title":{"name":"area"}}},"assets":{")" +
         hashes[0] + R"(":{"svg":")" + SIZED + R"("},")" + hashes[1] + R"(":{"svg":")" + SIZELESS + R"("}}})";
}

Scene opened(const std::string& text) {
  const auto parsed = store::document_file::parse(text, "random.json");
  EXPECT_TRUE(parsed.has_value()) << text;
  auto scene = lowered_scene(*parsed);
  EXPECT_TRUE(scene.has_value()) << text;
  return std::move(*scene);
}

// A recording over a shaper of its own, which has laid out nothing yet.
struct FreshRecording {
  paint::Theme theme = paint::Theme::stock();
  text::Shaper shaper = *text::Shaper::create(0);
  editor::testing::Rec recording{shaper, theme.palette};
  render::DrawContext<editor::testing::Rec> ctx() { return {theme, recording, 1.0f}; }
};

// Whether the op is a line of the standing-overlap hatch.
bool hatch_line(const paint::DrawOp& op, const paint::Theme& theme) {
  const auto* path = std::get_if<paint::PathOp>(&op);
  return path != nullptr && path->points.size() == 2 &&
         path->color == paint::resolve(theme.palette, theme.color(widget::HATCH_ROLE, 1.0f));
}

constexpr int DOCUMENTS = 30;

TEST(FramePasses, SceneDrawsEachShapeAsItsOwnDrawingDoes) {
  RandomPicks random(57);
  for (int round = 0; round < DOCUMENTS; ++round) {
    SCOPED_TRACE(round);
    Scene scene = opened(random_document(random));
    widget::Drawing view = scene.drawing();
    FreshRecording scene_pass;
    view.refresh_text_extents(scene_pass.ctx());
    widget::draw_scene(view, scene_pass.ctx());
    const std::vector<paint::DrawOp>& drawn = scene_pass.recording.ops();

    // Each shape drawn on its own, its wire's labels and its picture's size
    // looked up one by one, then the hatch.
    FreshRecording plain;
    const doc::DocView read = view.read();
    editor::testing::draw_scope(read, doc::ROOT, scene.presentation, plain.ctx());
    const std::vector<paint::DrawOp>& shapes = plain.recording.ops();
    ASSERT_LE(shapes.size(), drawn.size());
    EXPECT_TRUE(std::equal(shapes.begin(), shapes.end(), drawn.begin()));
    for (std::size_t i = shapes.size(); i < drawn.size(); ++i) EXPECT_TRUE(hatch_line(drawn[i], plain.theme)) << i;

    // The list's room counts one text for each label of the scope's wires.
    std::size_t labels = 0;
    for (const doc::RouteId id : read.index.scope(doc::ROOT)->routes) labels += read.index.route(id)->labels.size();
    EXPECT_EQ(view.scope_route_label_count(), labels);
  }
}

TEST(FramePasses, DragFrameDrawsTheSameWhateverTheShaperHeld) {
  RandomPicks random(58);
  for (int round = 0; round < DOCUMENTS; ++round) {
    SCOPED_TRACE(round);
    Scene scene = opened(random_document(random));
    // A block or a text box dragged, by whole cells or not.
    const bool block = random.pick(2) == 0;
    const shape::ShapeId moved = block ? shape::ShapeId::rect(doc::BlockId{1}) : shape::ShapeId::text(doc::TextId{1});
    const widget::Move moves[] = {{moved, {random.cells(-3, 3) + 7.0f * static_cast<float>(random.pick(2)),
                                           random.cells(-3, 3)}}};

    // As a host draws it: after the scene, and after an earlier frame, on
    // one shaper.
    FreshRecording warm;
    widget::Drawing first = scene.drawing();
    first.refresh_text_extents(warm.ctx());
    widget::draw_scene(first, warm.ctx());
    const widget::Move earlier[] = {{moved, {15.0f, 0.0f}}};
    (void)first.suppose_drag(earlier);
    draw_drag_frame(first, earlier, warm.ctx());
    warm.recording.take_ops();
    widget::Drawing view = scene.drawing();
    (void)view.suppose_drag(moves);
    draw_drag_frame(view, moves, warm.ctx());

    // On a shaper that has laid out nothing.
    FreshRecording cold;
    draw_drag_frame(view, moves, cold.ctx());
    EXPECT_EQ(warm.recording.ops(), cold.recording.ops());

    // Without moves a frame is the scene less the hatch.
    FreshRecording still;
    FreshRecording scene_pass;
    const widget::Drawing rest = scene.drawing();
    draw_drag_frame(rest, {}, still.ctx());
    widget::draw_scene(rest, scene_pass.ctx());
    std::vector<paint::DrawOp> unhatched = scene_pass.recording.ops();
    std::erase_if(unhatched, [&](const paint::DrawOp& op) { return hatch_line(op, scene_pass.theme); });
    EXPECT_EQ(still.recording.ops(), unhatched);
  }
}

}  // namespace
}  // namespace quernel::editor::session
