// The examples of docs/file-format.md, read as a host would: the document
// parsed and folded into a session, the clipboard envelope read and pasted
// into it. A change of the reader that the page does not follow fails here.
// The snippets of docs/host-guide.md: each stands, as shown, in the file the
// example host compiles (built into these tests too), and the steps whose
// promises a host leans on are run.

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/edit/clipboard.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/settle_corners.h"
#include "geom/grid.h"
#include "guide_snippets.h"
#include "store/diagnostic.h"
#include "store/document_file.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::session {
namespace {

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The page's blocks fenced as ```<language>, in order, each as its lines.
std::vector<std::vector<std::string>> fenced_blocks(const std::string& path, const std::string& language) {
  std::vector<std::vector<std::string>> blocks;
  std::vector<std::string>* open = nullptr;
  for (const std::string& line : lines_of(path)) {
    if (open == nullptr && line == "```" + language) {
      open = &blocks.emplace_back();
    } else if (open != nullptr && line == "```") {
      open = nullptr;
    } else if (open != nullptr) {
      open->push_back(line);
    }
  }
  return blocks;
}

std::vector<std::string> json_blocks(const std::string& path) {
  std::vector<std::string> texts;
  for (const auto& block : fenced_blocks(path, "json")) {
    std::string& text = texts.emplace_back();
    for (const std::string& line : block) text += line + "\n";
  }
  return texts;
}

// Whether the block's lines stand one after another in the source, all
// indented by as much as the first (blank lines blank).
bool stands_in(std::span<const std::string> source, std::span<const std::string> block) {
  if (block.empty()) return true;
  for (std::size_t at = 0; at + block.size() <= source.size(); ++at) {
    const std::string& first = source[at];
    if (first.size() < block[0].size() || !first.ends_with(block[0])) continue;
    const std::string indent = first.substr(0, first.size() - block[0].size());
    if (indent.find_first_not_of(' ') != std::string::npos) continue;
    bool all = true;
    for (std::size_t i = 1; i < block.size() && all; ++i)
      all = block[i].empty() ? source[at + i].empty() : source[at + i] == indent + block[i];
    if (all) return true;
  }
  return false;
}

TEST(DocsExamples, TheFileFormatExamplesReadFoldAndPaste) {
  const std::vector<std::string> blocks = json_blocks(QUERNEL_DOCS_DIR "/file-format.md");
  ASSERT_EQ(blocks.size(), 2u) << "the document, then the clipboard envelope";

  auto parsed = store::document_file::parse(blocks[0], "file-format.md");
  ASSERT_TRUE(parsed.has_value()) << store::render_diagnostic(parsed.error());
  auto opened = lowered_scene(*parsed);
  ASSERT_TRUE(opened.has_value()) << display_text(opened.error());
  Scene& scene = *opened;
  const doc::Content& content = scene.document.content();
  // Every kind the page promises, its asset filed under the hash it names.
  EXPECT_EQ(content.blocks.size(), 3u);
  EXPECT_EQ(content.pins.size(), 6u);
  EXPECT_EQ(content.routes.size(), 3u);
  EXPECT_EQ(content.route_labels.size(), 1u);
  EXPECT_EQ(content.texts.size(), 1u);
  EXPECT_EQ(content.areas.size(), 1u);
  EXPECT_EQ(content.images.size(), 1u);
  EXPECT_EQ(content.assets.size(), 1u);
  EXPECT_EQ(scene.scopes.last(), doc::BlockId{1});
  EXPECT_EQ(scene.document.route(doc::RouteId{2})->waypoints.size(), 2u);
  EXPECT_FALSE(scene.document.block(doc::BlockId{2})->icon.is_none());

  ASSERT_TRUE(edit::Clipboard::from_json(blocks[1]).has_value());
  const auto pasted = paste_text(scene, blocks[1], doc::GridVec{0, 12}, store::DocumentNonce::mint());
  ASSERT_TRUE(pasted.has_value());
  EXPECT_EQ(pasted->size(), 2u) << "the block and the text box";
  EXPECT_EQ(scene.document.content().pins.size(), 8u);
}

TEST(DocsExamples, EverySnippetOfTheHostGuideIsCompiledAsShown) {
  const auto snippets = fenced_blocks(QUERNEL_DOCS_DIR "/host-guide.md", "cpp");
  ASSERT_FALSE(snippets.empty());
  const std::vector<std::string> source = lines_of(QUERNEL_GUIDE_SNIPPETS);
  for (const auto& snippet : snippets) {
    std::string text;
    for (const std::string& line : snippet) text += line + "\n";
    EXPECT_TRUE(stands_in(source, snippet)) << "not in examples/host/guide_snippets.cpp as shown:\n" << text;
  }
}

// The 3 x 3 sample opened at its top block, its wires settled.
Scene settled_grid() {
  Scene scene = *lowered_scene(*doc::fixtures::scale::build_scale(3));
  EXPECT_TRUE(example::guide::settle(scene));
  return scene;
}

// Every wire of the scope as the drawing's presentation draws it: its id,
// then its points in cells.
using Wires = std::map<std::uint32_t, std::string>;
Wires drawn_wires(const widget::Drawing& view) {
  Wires wires;
  for (const doc::RouteId id : view.scope_route_ids()) {
    const presentation::RouteGeometry* geometry = view.presentation.route(id);
    if (geometry == nullptr) continue;
    std::string& points = wires[id.value];
    for (const geom::Pos2 p : geometry->points()) points += fmt::format("({}, {})", p.x / 15.0f, p.y / 15.0f);
  }
  return wires;
}

TEST(GuideSnippets, TheDragCommitsTheWiresItsLastFrameDrew) {
  // The grid's first child block dragged three cells left and one up: a
  // commit that kept the corners beside its pins would lay a wire of the
  // frame otherwise.
  Scene scene = settled_grid();
  const shape::ShapeId block = shape::ShapeId::rect(doc::BlockId{2});
  const geom::Pos2 pressed_at = scene.drawing().shape(block)->gui_rect().center();
  const geom::Pos2 pointer_moves[] = {pressed_at + geom::Vec2{-45.0f, -15.0f}};
  Wires last_frame;
  const auto dropped = example::guide::drag(
      scene, block, pressed_at, pointer_moves,
      [&](widget::Drawing& view, std::span<const widget::Move>, std::span<const widget::Guide>) {
        last_frame = drawn_wires(view);
      });
  ASSERT_TRUE(dropped.has_value());
  ASSERT_FALSE(last_frame.empty());
  EXPECT_EQ(drawn_wires(scene.drawing()), last_frame);
}

TEST(GuideSnippets, TheResizeCommitsTheBlockAndWiresItsLastFrameShowed) {
  // The grid's first child block, 8 cells high, its corner dragged a
  // little over a cell right and down: the dragged box is 9 cells high,
  // the frame shows the ladder's nearest rung, 10.
  Scene scene = settled_grid();
  const shape::ShapeId block = shape::ShapeId::rect(doc::BlockId{2});
  const geom::Rect at_rest = scene.drawing().shape(block)->gui_rect();
  ASSERT_EQ(at_rest.height(), 120.0f);
  const geom::Pos2 pressed_at = at_rest.max;
  const geom::Pos2 pointer_moves[] = {pressed_at + geom::Vec2{8.0f, 40.0f}, pressed_at + geom::Vec2{22.0f, 22.0f}};
  Wires last_frame;
  std::optional<geom::Rect> lands;
  const auto resized = example::guide::resize(
      scene, block, pressed_at, pointer_moves,
      [&](widget::Drawing& view, const widget::CornerDrag& drag, std::span<const widget::Guide>) {
        last_frame = drawn_wires(view);
        lands = view.resized_rect(drag);
      });
  ASSERT_TRUE(resized.has_value());
  ASSERT_FALSE(last_frame.empty());
  ASSERT_TRUE(lands.has_value());
  EXPECT_EQ(lands->height(), geom::grid::rung_height(2.0f));
  EXPECT_EQ(scene.drawing().shape(block)->gui_rect(), *lands);
  EXPECT_EQ(drawn_wires(scene.drawing()), last_frame);
}

TEST(GuideSnippets, ACutPastedBackUnderItsNonceBringsBackTheWiresToPinsThatStayed) {
  Scene scene = settled_grid();
  const doc::BlockId cut_block{4};
  // The wires on the block's pins, all of which end on blocks that stay.
  std::map<doc::RouteId, std::pair<doc::PinId, doc::PinId>> wires;
  for (const auto& [id, route] : scene.drawing().scope_routes()) {
    const doc::Pin* from = scene.document.pin(route->from);
    const doc::Pin* to = scene.document.pin(route->to);
    if (from->owner == cut_block || to->owner == cut_block) wires[id] = {route->from, route->to};
  }
  ASSERT_FALSE(wires.empty());

  std::string system_clipboard;
  std::vector<edit::PasteRoot> selected;
  const store::DocumentNonce nonce = store::DocumentNonce::mint();
  ASSERT_TRUE(example::guide::cut_and_paste(
      scene, nonce, [&](std::optional<std::string> text) { system_clipboard = text.value_or(""); },
      [&] { return system_clipboard; },
      [&](std::span<const edit::PasteRoot> roots) { selected.assign(roots.begin(), roots.end()); }));
  EXPECT_EQ(selected, std::vector<edit::PasteRoot>{edit::PasteRoot::block(cut_block)});
  for (const auto& [id, ends] : wires) {
    const doc::Route* route = scene.document.route(id);
    ASSERT_NE(route, nullptr) << "wire " << id.value << " did not come back";
    EXPECT_EQ(std::pair(route->from, route->to), ends);
  }
}

TEST(GuideSnippets, TheOtherStepsRunOnTheGrid) {
  Scene scene = settled_grid();
  EXPECT_EQ(example::guide::enter_and_name(scene), "scale_3x3/block_0_0");
  EXPECT_TRUE(example::guide::move_block(scene));
  EXPECT_TRUE(example::guide::rename_and_edit(scene)) << "a rename, and a text edit that changes nothing";
  EXPECT_EQ(scene.document.block(doc::BlockId{2})->title.name, "lowpass");

  // A wire between two pins of the scope; the second, to West slot 1 of
  // b2, is refused, as the grid's blocks hold that slot.
  std::vector<doc::PinId> pins;
  std::optional<geom::Pos2> anchor;
  {
    const widget::Drawing view = scene.drawing();
    for (const auto& [id, block] : view.blocks_layer())
      for (const auto& [pin, record] : view.block_pins(*id.block())) pins.push_back(pin);
    ASSERT_GE(pins.size(), 2u);
    anchor = view.anchor(pins.back());
  }
  ASSERT_TRUE(anchor.has_value());
  const doc::PinId from = pins.front();
  const doc::PinId to = pins.back();
  const geom::Pos2 pointer_moves[] = {*anchor};
  std::vector<std::vector<geom::Pos2>> previews;
  std::optional<doc::RouteId> selected;
  const std::size_t routes = scene.document.content().routes.size();
  const auto joined = example::guide::wire(
      scene, from, to, pointer_moves, [&](const std::vector<geom::Pos2>& way) { previews.push_back(way); },
      [&](doc::RouteId id) { selected = id; });
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(selected, joined->route);
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].back(), *anchor) << "the frame over the pin ends at its anchor";
  EXPECT_EQ(scene.document.content().routes.size(), routes + 1);

  std::size_t ops = 0;
  example::guide::record(scene, ops);
  EXPECT_GT(ops, 0u);
  example::guide::install_log();
  EXPECT_EQ(example::guide::undo_once(scene), 1u);
  std::optional<Scene> opened;
  example::guide::open("{", opened);
  EXPECT_FALSE(opened.has_value()) << "a text that does not parse opens nothing";
}

TEST(DocsExamples, APastePastTheExtentLandsNothingAndSaysSo) {
  const std::vector<std::string> blocks = json_blocks(QUERNEL_DOCS_DIR "/file-format.md");
  ASSERT_EQ(blocks.size(), 2u);
  auto parsed = store::document_file::parse(blocks[0], "file-format.md");
  ASSERT_TRUE(parsed.has_value());
  auto opened = lowered_scene(*parsed);
  ASSERT_TRUE(opened.has_value());
  Scene& scene = *opened;
  // The text box at the extent's edge: the reader takes it, but the drop
  // carries it past, so the paste refuses everything, block b2 too.
  std::string envelope = blocks[1];
  const std::string at = "\"pos\": {\"x\": 4,";
  const auto found = envelope.find(at);
  ASSERT_NE(found, std::string::npos);
  envelope.replace(found, at.size(), "\"pos\": {\"x\": 1048576,");
  ASSERT_TRUE(edit::Clipboard::from_json(envelope).has_value());

  const doc::DocStamp before = scene.document.stamp();
  trace::RecordingSubscriber events;
  const trace::ScopedSubscriber on(events);
  const auto pasted = paste_text(scene, envelope, doc::GridVec{2, 2}, store::DocumentNonce::mint());
  ASSERT_TRUE(pasted.has_value());
  EXPECT_TRUE(pasted->empty());
  EXPECT_EQ(scene.document.stamp(), before);
  std::vector<std::string> warnings;
  for (const trace::Record& event : events.events())
    if (event.level == trace::Level::Warn && event.target == "quernel_editor::edit::clipboard")
      warnings.push_back(event.text);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "paste landed 0 of 1 blocks, 0 of 2 pins, 0 of 0 wires, 0 of 1 texts, 0 of 0 areas and 0 "
                          "of 0 images: a place, size or picture box would leave the grid's extent"}));
}

}  // namespace
}  // namespace quernel::editor::session
