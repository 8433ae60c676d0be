// The examples of docs/file-format.md, read as a host would: the document
// parsed and folded into a session, the clipboard envelope read and pasted
// into it. A change of the reader that the page does not follow fails here.
// The snippets of docs/host-guide.md: each stands, as shown, in the file the
// example host compiles (built into these tests too), and the steps whose
// promises a host leans on are run.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/flags.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/drag_frame.h"
#include "editor/session/run_edit.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/hit/hit_resolve.h"
#include "editor/widget/hit/hit_target.h"
#include "editor/widget/scene.h"
#include "editor/widget/solve/settle_corners.h"
#include "geom/grid.h"
#include "guide_snippets.h"
#include "paint/anchor.h"
#include "paint/theme.h"
#include "store/diagnostic.h"
#include "store/document_file.h"
#include "text/shaper.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::session {
namespace {

// Reads the file at `path` one line per entry, with std::getline dropping each newline. A file
// that does not open records a non-fatal failure and yields an empty vector, so callers go on with
// nothing to match rather than stopping.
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
  // Points into `blocks` at the block being filled, or is null between fences. It is taken from
  // emplace_back and used only until the closing fence sets it null, and the next emplace_back
  // comes only after that, so a reallocation of `blocks` never leaves it pointing at a moved
  // element.
  std::vector<std::string>* open = nullptr;
  for (const std::string& line : lines_of(path)) {
    // An opening fence must be the whole line, so "```json" opens a block but an indented fence or
    // "```jsonc" does not. Fences of other languages and their contents are skipped, because their
    // closing bare fence arrives while `open` is null.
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
  // Each block's lines are joined with a newline after each one. The parser then sees the text as
  // the page shows it, and its line and column diagnostics count from the block's first line.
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
  // An empty block matches at any place, even in an empty source.
  if (block.empty()) return true;
  // Each start where the whole block still fits is tried in turn. A source shorter than the block
  // tries none and yields false.
  for (std::size_t at = 0; at + block.size() <= source.size(); ++at) {
    const std::string& first = source[at];
    // The first line sets the indentation: the source line must end with the block's first line,
    // and whatever comes before it becomes the indent that every later line must carry.
    if (first.size() < block[0].size() || !first.ends_with(block[0])) continue;
    const std::string indent = first.substr(0, first.size() - block[0].size());
    // The indent may hold only spaces. For example, source "    return ok;" against block line
    // "return ok;" gives an indent of four spaces, while a tab or code before it rejects this
    // start.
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
  // The page must hold exactly two json blocks in this order. A third example on the page fails
  // here, before anything is parsed.
  ASSERT_EQ(blocks.size(), 2u) << "the document, then the clipboard envelope";

  // The second argument names the source in diagnostics, and the assertion renders that diagnostic
  // if the page's document does not parse.
  auto parsed = store::document_file::parse(blocks[0], "file-format.md");
  ASSERT_TRUE(parsed.has_value()) << store::render_diagnostic(parsed.error());
  // Folds the parsed file into a session. Its error is reported through display_text, not the
  // store's diagnostic renderer.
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
  // The session opens inside block 1 rather than at the root. A page whose document opens
  // elsewhere fails here.
  EXPECT_EQ(scene.scopes.last(), doc::BlockId{1});
  // Route 2 keeps its two stored corners through the fold.
  EXPECT_EQ(scene.document.route(doc::RouteId{2})->waypoints.size(), 2u);
  EXPECT_FALSE(scene.document.block(doc::BlockId{2})->icon.is_none());

  // The envelope is first read on its own. A failure here points at the clipboard reader rather
  // than at the paste.
  ASSERT_TRUE(edit::Clipboard::from_json(blocks[1]).has_value());
  // The drop is offset by (0, 12) cells under a fresh nonce. The result lists the roots that
  // landed.
  const auto pasted = paste_text(scene, blocks[1], doc::GridVec{0, 12}, store::DocumentNonce::mint());
  ASSERT_TRUE(pasted.has_value());
  EXPECT_EQ(pasted->size(), 2u) << "the block and the text box";
  // The pins go from 6 to 8, so the pasted block brings its two pins with it.
  EXPECT_EQ(scene.document.content().pins.size(), 8u);
}

TEST(DocsExamples, EverySnippetOfTheHostGuideIsCompiledAsShown) {
  // The fenced cpp blocks, in page order. The assertion below makes sure a change in the fence
  // language cannot silently leave nothing to check.
  const auto snippets = fenced_blocks(QUERNEL_DOCS_DIR "/host-guide.md", "cpp");
  ASSERT_FALSE(snippets.empty());
  // The source the example host compiles. Every snippet must stand in it line for line, with the
  // indentation rule of stands_in.
  const std::vector<std::string> source = lines_of(QUERNEL_GUIDE_SNIPPETS);
  for (const auto& snippet : snippets) {
    std::string text;
    // This text is built only for the failure message, so a failing snippet is shown as the page
    // has it.
    for (const std::string& line : snippet) text += line + "\n";
    EXPECT_TRUE(stands_in(source, snippet)) << "not in examples/host/guide_snippets.cpp as shown:\n" << text;
  }
}

// The 3 x 3 sample opened at its top block, its wires settled.
Scene settled_grid() {
  // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT. A failed
  // settle is reported and the unsettled scene is still returned.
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
    // A route the presentation has not laid gets no entry at all. Comparing two maps then also
    // catches a wire drawn in one drawing and missing from the other.
    const presentation::RouteGeometry* geometry = view.presentation.route(id);
    if (geometry == nullptr) continue;
    std::string& points = wires[id.value];
    // Pixel points become cells at 15 px a cell. For example, (45, 30) px is written "(3, 2)", and
    // the points of a wire are concatenated in drawing order.
    for (const geom::Pos2 p : geometry->points()) points += fmt::format("({}, {})", p.x / 15.0f, p.y / 15.0f);
  }
  return wires;
}

TEST(GuideSnippets, TheDragCommitsTheWiresItsLastFrameDrew) {
  // The grid's first child block dragged three cells left and one up: a
  // commit that kept the corners beside its pins would lay a wire of the
  // frame otherwise.
  Scene scene = settled_grid();
  // Block 2 is the grid's first child block, which the drag below moves.
  const shape::ShapeId block = shape::ShapeId::rect(doc::BlockId{2});
  const geom::Pos2 pressed_at = scene.drawing().shape(block)->gui_rect().center();
  // At 15 px a cell, (-45, -15) px is three cells left and one up.
  const geom::Pos2 pointer_moves[] = {pressed_at + geom::Vec2{-45.0f, -15.0f}};
  Wires last_frame;
  const auto dropped = example::guide::drag(
      scene, block, pressed_at, pointer_moves,
      [&](widget::Drawing& view, std::span<const widget::Move>, std::span<const widget::Guide>, bool) {
        // The callback runs once per frame and overwrites the map each time, so after the drop it
        // holds only the last frame's wires.
        last_frame = drawn_wires(view);
      });
  ASSERT_TRUE(dropped.has_value());
  ASSERT_FALSE(last_frame.empty());
  // The committed drawing must match the last frame exactly, point for point and wire for wire.
  EXPECT_EQ(drawn_wires(scene.drawing()), last_frame);
}

TEST(GuideSnippets, TheResizeCommitsTheBlockAndWiresItsLastFrameShowed) {
  // The grid's first child block, 8 cells high, its corner dragged a
  // little over a cell right and down: the dragged box is 9 cells high,
  // the frame shows the ladder's nearest rung, 10.
  Scene scene = settled_grid();
  const shape::ShapeId block = shape::ShapeId::rect(doc::BlockId{2});
  const geom::Rect at_rest = scene.drawing().shape(block)->gui_rect();
  // 120 px is 8 cells at 15 px a cell, the height the test comment starts from.
  ASSERT_EQ(at_rest.height(), 120.0f);
  // The press lands on the bottom-right corner, which is the corner the drag moves.
  const geom::Pos2 pressed_at = at_rest.max;
  // The first move overshoots by 40 px down; the second ends 22 px right and down. Only the frame
  // of the second move counts, since the callback overwrites what the first one stored.
  const geom::Pos2 pointer_moves[] = {pressed_at + geom::Vec2{8.0f, 40.0f}, pressed_at + geom::Vec2{22.0f, 22.0f}};
  Wires last_frame;
  std::optional<geom::Rect> lands;
  const auto resized = example::guide::resize(
      scene, block, pressed_at, pointer_moves,
      [&](widget::Drawing& view, const widget::CornerDrag& drag, std::span<const widget::Guide>) {
        last_frame = drawn_wires(view);
        // Records the rect that the last frame shows for the drag, which the commit must then
        // reproduce exactly.
        lands = view.resized_rect(drag);
      });
  ASSERT_TRUE(resized.has_value());
  ASSERT_FALSE(last_frame.empty());
  ASSERT_TRUE(lands.has_value());
  // The pointer leaves the box at 120 + 22 = 142 px, a little over 9 cells, yet the frame shows
  // the ladder's rung rather than the raw height.
  EXPECT_EQ(lands->height(), geom::grid::rung_height(2.0f));
  EXPECT_EQ(scene.drawing().shape(block)->gui_rect(), *lands);
  EXPECT_EQ(drawn_wires(scene.drawing()), last_frame);
}

TEST(GuideSnippets, ThePinDragCommitsTheWiresItsLastFrameDrewOrNothingOnATakenSlot) {
  Scene scene = settled_grid();
  const doc::BlockId b2{2};
  std::vector<std::pair<doc::PinId, doc::PinSlot>> pins;
  // Collects b2's pins with their slots before any drag. The first pin is dragged, and the second
  // pin's slot serves as the taken one.
  for (const auto& [id, pin] : scene.drawing().block_pins(b2)) pins.emplace_back(id, pin->slot);
  ASSERT_GE(pins.size(), 2u);
  const doc::PinId dragged = pins[0].first;
  const doc::PinSlot taken = pins[1].second;
  doc::PinSlot free{doc::PinSide::East, 0};
  while (std::ranges::any_of(pins, [&](const auto& p) { return p.second == free; })) ++free.offset;
  for (const bool onto_taken : {true, false}) {
    SCOPED_TRACE(onto_taken ? "onto a taken slot" : "onto a free slot");
    // The drag passes two slots and drops on the second. On the taken pass it goes free then
    // taken; on the other pass it goes taken then free.
    const doc::PinSlot passed[] = {onto_taken ? free : taken, onto_taken ? taken : free};
    // The stamp before the drag shows whether the drop committed anything.
    const doc::DocStamp before = scene.document.stamp();
    Wires last_frame;
    bool last_moves = false;
    const auto dropped = example::guide::pin_drag(
        scene, dragged, passed, [&](widget::Drawing& view, doc::PinId, doc::PinSlot, bool moves) {
          last_frame = drawn_wires(view);
          last_moves = moves;
        });
    ASSERT_TRUE(dropped.has_value());
    // The last frame reports a move only when it ends on the free slot.
    EXPECT_EQ(last_moves, !onto_taken);
    // The document changes only when the pin really moved. A drop on a taken slot commits nothing.
    EXPECT_EQ(scene.document.stamp() != before, !onto_taken);
    // The taken pass runs first and leaves the pin where it was, so the second pass starts from
    // the pin's original slot.
    EXPECT_EQ(scene.document.pin(dragged)->slot, onto_taken ? pins[0].second : free);
    // Even when nothing is committed, the drawing after the drop equals what the last frame drew.
    EXPECT_EQ(drawn_wires(scene.drawing()), last_frame);
  }
}

TEST(GuideSnippets, ACutPastedBackUnderItsNonceBringsBackTheWiresToPinsThatStayed) {
  Scene scene = settled_grid();
  const doc::BlockId cut_block{4};
  // The wires on the block's pins, all of which end on blocks that stay.
  std::map<doc::RouteId, std::pair<doc::PinId, doc::PinId>> wires;
  // Records the ends of every scope wire with a pin on block 4, so they can be checked after the
  // cut and paste.
  for (const auto& [id, route] : scene.drawing().scope_routes()) {
    const doc::Pin* from = scene.document.pin(route->from);
    const doc::Pin* to = scene.document.pin(route->to);
    if (from->owner == cut_block || to->owner == cut_block) wires[id] = {route->from, route->to};
  }
  ASSERT_FALSE(wires.empty());

  // Stands in for the host's clipboard. The writer stores the text, or an empty string for
  // nullopt, and the reader hands it back.
  std::string system_clipboard;
  std::vector<edit::PasteRoot> selected;
  // One nonce serves both the cut and the paste, which is what the test name ties to wires coming
  // back.
  const store::DocumentNonce nonce = store::DocumentNonce::mint();
  ASSERT_TRUE(example::guide::cut_and_paste(
      scene, nonce, [&](std::optional<std::string> text) { system_clipboard = text.value_or(""); },
      [&] { return system_clipboard; },
      [&](std::span<const edit::PasteRoot> roots) { selected.assign(roots.begin(), roots.end()); }));
  // After the paste, exactly the cut block is selected, as a single block root.
  EXPECT_EQ(selected, std::vector<edit::PasteRoot>{edit::PasteRoot::block(cut_block)});
  for (const auto& [id, ends] : wires) {
    const doc::Route* route = scene.document.route(id);
    // Each wire must return under its old id, with the same two pin ends.
    ASSERT_NE(route, nullptr) << "wire " << id.value << " did not come back";
    EXPECT_EQ(std::pair(route->from, route->to), ends);
  }
}

TEST(GuideSnippets, TheOtherStepsRunOnTheGrid) {
  Scene scene = settled_grid();
  // The step returns the path of the scope it entered, with the sample's name first.
  EXPECT_EQ(example::guide::enter_and_name(scene), "scale_3x3/block_0_0");
  EXPECT_TRUE(example::guide::move_block(scene));
  // The message says the snippet's text edit changes nothing, so success here covers the rename
  // and an edit that leaves the text as it was.
  EXPECT_TRUE(example::guide::rename_and_edit(scene)) << "a rename, and a text edit that changes nothing";
  EXPECT_EQ(scene.document.block(doc::BlockId{2})->title.name, "lowpass");
  EXPECT_EQ(scene.document.pin(doc::PinId{3})->name, "cutoff");

  // A wire between two pins of the scope; the second, to West slot 1 of
  // b2, is refused, as the grid's blocks hold that slot.
  std::vector<doc::PinId> pins;
  std::optional<geom::Pos2> anchor;
  {
    const widget::Drawing view = scene.drawing();
    // Collects the pins of every block of the scope in layer order. The wire runs from the first
    // of them to the last.
    for (const auto& [id, block] : view.blocks_layer())
      for (const auto& [pin, record] : view.block_pins(*id.block())) pins.push_back(pin);
    ASSERT_GE(pins.size(), 2u);
    // The last pin's anchor is where the single pointer move ends.
    anchor = view.anchor(pins.back());
  }
  ASSERT_TRUE(anchor.has_value());
  const doc::PinId from = pins.front();
  const doc::PinId to = pins.back();
  // With one pointer move, the wire step draws exactly one preview frame.
  const geom::Pos2 pointer_moves[] = {*anchor};
  std::vector<std::vector<geom::Pos2>> previews;
  std::optional<doc::RouteId> selected;
  // The count of routes before the wire, used to check that exactly one route is added.
  const std::size_t routes = scene.document.content().routes.size();
  const auto joined = example::guide::wire(
      scene, from, to, pointer_moves, [&](const std::vector<geom::Pos2>& way) { previews.push_back(way); },
      [&](doc::RouteId id) { selected = id; });
  ASSERT_TRUE(joined.has_value());
  // The new route is the one selected.
  EXPECT_EQ(selected, joined->route);
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].back(), *anchor) << "the frame over the pin ends at its anchor";
  EXPECT_EQ(scene.document.content().routes.size(), routes + 1);

  std::size_t ops = 0;
  // Counts the ops the recording step takes in.
  example::guide::record(scene, ops);
  EXPECT_GT(ops, 0u);
  example::guide::install_log();
  // Undoing once reverts exactly one step.
  EXPECT_EQ(example::guide::undo_once(scene), 1u);
  std::optional<Scene> opened;
  // A text that is not a whole JSON value opens nothing.
  example::guide::open("{", opened);
  EXPECT_FALSE(opened.has_value()) << "a text that does not parse opens nothing";
}

// The paths of a recording's ops, device pixels.
std::vector<std::vector<geom::Pos2>> recorded_paths(const paint::Recording<text::Shaper>& recording) {
  std::vector<std::vector<geom::Pos2>> paths;
  // Keeps only path ops, in recording order; text, fills and other ops are dropped.
  for (const paint::DrawOp& op : recording.ops())
    if (const auto* path = std::get_if<paint::PathOp>(&op)) paths.push_back(path->points);
  return paths;
}

TEST(GuideSnippets, TheWiresReadFromAFrameAreTheOnesItDrawsAndTheCommitKeeps) {
  Scene scene = settled_grid();
  const auto shaper = text::Shaper::create(0);
  ASSERT_TRUE(shaper.has_value());
  const paint::Theme theme = paint::Theme::stock();
  const shape::ShapeId block = shape::ShapeId::rect(doc::BlockId{2});
  const geom::Pos2 pressed_at = scene.drawing().shape(block)->gui_rect().center();
  const geom::Pos2 pointer_moves[] = {pressed_at + geom::Vec2{-45.0f, -15.0f}};
  std::map<doc::RouteId, std::vector<geom::Pos2>> last_frame;
  const auto dropped = example::guide::drag(
      scene, block, pressed_at, pointer_moves,
      [&](widget::Drawing& view, std::span<const widget::Move> moves, std::span<const widget::Guide>, bool) {
        // Each frame records into a fresh recording, so `drawn` holds only that frame's paths.
        paint::Recording<text::Shaper> recording(*shaper, theme.palette);
        // Paints the frame as a host would. The wire paths reported by wires_of must appear among
        // its recorded paths exactly.
        draw_drag_frame(view, moves, render::DrawContext<paint::Recording<text::Shaper>>{theme, recording, 1.0f});
        const auto drawn = recorded_paths(recording);
        std::size_t painted = 0;
        // Every wire that wires_of reports must be one of the paths the frame painted.
        last_frame = example::guide::wires_of(view, [&](const std::vector<geom::Pos2>& path) {
          ++painted;
          EXPECT_NE(std::find(drawn.begin(), drawn.end(), path), drawn.end()) << "a wire the frame does not draw";
        });
        // Each reported path reaches the callback once, so the count equals the size of the
        // returned map.
        EXPECT_EQ(painted, last_frame.size());
      });
  ASSERT_TRUE(dropped.has_value());
  ASSERT_FALSE(last_frame.empty());
  // After the drop, the committed drawing reports the same wires as the last frame did.
  EXPECT_EQ(example::guide::wires_of(scene.drawing(), [](const std::vector<geom::Pos2>&) {}), last_frame);
}

// A click on a block's or a port's texts selects it, as on its body; on
// a pin's tag or a wire, nothing.
TEST(GuideSnippets, ABodyIsSelectedThroughTheTextsOnIt) {
  // b1 sits at the origin and measures 6 x 4 cells, which is 90 x 60 px. p2 carries a rect, and
  // that rect places its port body inside b2's scope.
  constexpr std::string_view TWO_BLOCKS = R"({"version":3,
    "blocks":{"b1":{"rect":{"top_left":{"x":0,"y":0},"size":{"w":6,"h":4}}},
              "b2":{"rect":{"top_left":{"x":20,"y":0},"size":{"w":8,"h":7}}}},
    "pins":{"p1":{"owner":"b1","name":"out","dir":"Output","slot":{"side":"East"}},
            "p2":{"owner":"b2","name":"in","dir":"Input","slot":{"side":"West"},
                  "rect":{"top_left":{"x":80,"y":0},"size":{"w":5,"h":2}}}},
    "routes":{"r1":{"from":"p1","to":"p2"}}})";
  auto parsed = store::document_file::parse(TWO_BLOCKS, "two-blocks.json");
  ASSERT_TRUE(parsed.has_value());
  auto made = lowered_scene(*parsed);
  ASSERT_TRUE(made.has_value());
  Scene scene = std::move(*made);
  const auto shaper = text::Shaper::create(0);
  ASSERT_TRUE(shaper.has_value());
  const paint::Theme theme = paint::Theme::stock();
  paint::Recording<text::Shaper> recording(*shaper, theme.palette);
  const render::DrawContext<paint::Recording<text::Shaper>> ctx{theme, recording, 1.0f};
  // Builds the drawing on each call, so after scopes.push the same lambda resolves inside b2. A
  // point that hits nothing gives nullopt, as does a hit that body_of maps to no body.
  const auto body_at = [&](geom::Pos2 at) -> std::optional<shape::ShapeId> {
    const widget::Drawing view = scene.drawing();
    const auto hit = widget::resolve_at_pos(view, at, ctx);
    return hit ? example::guide::body_of(view, *hit) : std::nullopt;
  };
  // The name of b1's pin, inside b1 on the pin's row; its "Add type" below.
  EXPECT_EQ(body_at({80.0f, 30.0f}), shape::ShapeId::rect(doc::BlockId{1}));
  EXPECT_EQ(body_at({80.0f, 45.0f}), shape::ShapeId::rect(doc::BlockId{1}));
  // (20, 50) lies inside b1's 90 x 60 px body, so a text there resolves to the block itself.
  EXPECT_EQ(body_at({20.0f, 50.0f}), shape::ShapeId::rect(doc::BlockId{1}));
  // The "+tag" box over the stub, where the wire leaves.
  EXPECT_EQ(body_at({97.0f, 25.0f}), std::nullopt);
  // Inside b2, the middle of the port's body, where its name is.
  scene.scopes.push(doc::BlockId{2});
  // p2's rect covers cells 80 to 85 across and 0 to 2 down, which is 1200 to 1275 px by 0 to 30
  // px. Its middle is therefore (1237.5, 15).
  EXPECT_EQ(body_at({1237.5f, 15.0f}), shape::ShapeId::port(doc::PinId{2}));
  // (1202, 2) lies just inside the body's top-left corner and still selects the port.
  EXPECT_EQ(body_at({1202.0f, 2.0f}), shape::ShapeId::port(doc::PinId{2}));
}

// The scene's ops recorded at twice the size, the view's origin at (10,
// 20), panned by `pan`.
std::vector<paint::DrawOp> recorded_scene(Scene& scene, const text::Shaper& shaper, geom::Vec2 pan) {
  const paint::Theme theme = paint::Theme::stock();
  // The recording's view has its origin at (10, 20) and a scale of 2, and it is panned by `pan`,
  // so drawn positions differ from the scene's own coordinates.
  paint::Recording<text::Shaper> recording(shaper, theme.palette, paint::View{{10.0f, 20.0f}}, 2.0f, pan);
  widget::Drawing view = scene.drawing();
  const render::DrawContext<paint::Recording<text::Shaper>> ctx{theme, recording, 1.0f};
  // Text extents are measured with this context before drawing, so the boxes that text ops carry
  // come from the same shaper the test lays the text out with.
  view.refresh_text_extents(ctx);
  widget::draw_scene(view, ctx);
  // Moves the ops out of the recording.
  return recording.take_ops();
}

TEST(GuideSnippets, TextPaintedGlyphByGlyphFillsTheBoxTheEngineMeasuredAndSkipsFillers) {
  // A title with two "fi" ligatures, recorded at twice the size and panned.
  Scene scene = settled_grid();
  // The title holds two "fi" pairs, one in "fifty" and one in "filters".
  ASSERT_TRUE(rename_title(scene, doc::BlockId{2}, "fifty filters").has_value());
  const auto shaper = text::Shaper::create(0);
  ASSERT_TRUE(shaper.has_value());
  std::size_t titles = 0;
  for (const paint::DrawOp& drawn : recorded_scene(scene, *shaper, geom::Vec2{-30.0f, 5.0f})) {
    const auto* op = std::get_if<paint::WrappedTextOp>(&drawn);
    if (op == nullptr) continue;
    // Lays out the op's text again with the op's own font and wrap. Its size must equal the op's
    // rect within 1e-3.
    const paint::Layout layout = shaper->layout(op->text, op->font, op->wrap);
    EXPECT_NEAR(layout.size.x, op->rect.max.x - op->rect.min.x, 1e-3f) << op->text;
    EXPECT_NEAR(layout.size.y, op->rect.max.y - op->rect.min.y, 1e-3f) << op->text;
    std::vector<geom::Pos2> painted;
    // The callback runs for each painted glyph. Every glyph must carry the op's font size and
    // colour.
    example::guide::paint_text(*shaper, *op, [&](std::uint16_t, geom::Pos2 at, float size, std::uint32_t color) {
      EXPECT_EQ(size, op->font.size);
      EXPECT_EQ(color, op->color);
      painted.push_back(at);
    });
    for (const geom::Pos2 at : painted) {
      EXPECT_GE(at.x, op->rect.min.x) << op->text;
      EXPECT_LE(at.x, op->rect.max.x) << op->text;
      // A baseline lies strictly below the rect's top, while x may touch either edge.
      EXPECT_GT(at.y, op->rect.min.y) << op->text << ": a baseline below the top";
      EXPECT_LE(at.y, op->rect.max.y) << op->text;
    }
    // Only the renamed title goes on to the glyph checks.
    if (op->text != "fifty filters") continue;
    ++titles;
    ASSERT_EQ(layout.rows.size(), 1u);
    const std::vector<paint::Glyph>& glyphs = layout.rows[0].glyphs;
    // One record per byte of the text. The title is plain ASCII, so this is one record per
    // character, 13 in all.
    ASSERT_EQ(glyphs.size(), op->text.size()) << "one record a character";
    std::size_t fillers = 0;
    // The first and last records are skipped, so the neighbours at i - 1 and i + 1 always exist. A
    // record with no glyph is a filler.
    for (std::size_t i = 1; i + 1 < glyphs.size(); ++i) {
      if (glyphs[i].glyph) continue;
      ++fillers;
      EXPECT_EQ(glyphs[i].advance, 0.0f);
      // A filler has no width. It sits at the pen after the ligature, which is also where the next
      // glyph starts: for a ligature at x with advance a, both the filler and the next glyph sit
      // at x + a.
      EXPECT_EQ(glyphs[i].x, glyphs[i - 1].x + glyphs[i - 1].advance) << "at the pen after the ligature";
      EXPECT_EQ(glyphs[i].x, glyphs[i + 1].x) << "where the next glyph starts";
    }
    EXPECT_EQ(fillers, 2u) << "the i of each fi";
    // 13 records less 2 fillers means 11 glyphs painted.
    EXPECT_EQ(painted.size(), glyphs.size() - fillers);
  }
  EXPECT_EQ(titles, 1u);
}

TEST(GuideSnippets, AScopeListsWhatItsDrawingHoldsAndADocumentEveryRecord) {
  Scene scene = settled_grid();
  ASSERT_TRUE(rename_title(scene, doc::BlockId{2}, "first").has_value());
  std::map<doc::BlockId, std::string> blocks;
  std::map<doc::PinId, std::optional<geom::Pos2>> pins;
  std::size_t ports = 0;
  std::size_t areas = 0;
  std::size_t texts = 0;
  std::size_t images = 0;
  std::map<doc::RouteId, std::pair<doc::PinId, doc::PinId>> wires;
  // Each callback records only what its check needs: titles by block, anchors by pin, ends by
  // wire, and counts for the rest.
  example::guide::ScopeLists lists{
      .block = [&](doc::BlockId id, const std::string& title, geom::Rect) { blocks[id] = title; },
      .pin = [&](doc::PinId id, std::string_view, doc::PinSlot, std::optional<geom::Pos2> at) { pins[id] = at; },
      .port = [&](doc::PinId, std::string_view, geom::Rect) { ++ports; },
      .wire = [&](doc::RouteId id, doc::PinId from, doc::PinId to, std::string_view) { wires[id] = {from, to}; },
      .area = [&](doc::AreaId, std::string_view, geom::Rect) { ++areas; },
      .text = [&](doc::TextId, std::string_view, geom::Rect) { ++texts; },
      .image = [&](doc::ImageId, geom::Rect) { ++images; },
  };
  // Walks the current scope once, calling the matching callback for each item.
  example::guide::list_scope(scene, lists);

  const widget::Drawing view = scene.drawing();
  EXPECT_EQ(blocks.size(), view.blocks_layer().size());
  EXPECT_EQ(blocks.at(doc::BlockId{2}), "first");
  std::size_t block_pins = 0;
  for (const auto& [id, block] : view.blocks_layer()) {
    for (const auto& [pin, record] : view.block_pins(*id.block())) {
      ++block_pins;
      ASSERT_EQ(pins.count(pin), 1u);
      // A pin is listed at the drawing's anchor for it, and every block pin here has an anchor.
      EXPECT_EQ(pins.at(pin), view.anchor(pin));
      EXPECT_TRUE(pins.at(pin).has_value());
    }
  }
  // Only block pins are listed, each once, so the listing holds exactly as many pins as the
  // drawing's blocks hold.
  EXPECT_EQ(pins.size(), block_pins);
  EXPECT_EQ(ports, view.ports_layer().size());
  EXPECT_EQ(wires.size(), view.scope_routes().size());
  for (const auto& [id, ends] : wires)
    EXPECT_EQ(ends, std::pair(scene.document.route(id)->from, scene.document.route(id)->to));
  EXPECT_EQ(areas, view.areas().size());
  EXPECT_EQ(texts, view.scope_texts().size());
  EXPECT_EQ(images, view.images_layer().size());

  // The document's records: every block of every scope, the top one too.
  std::map<doc::BlockId, doc::BlockId> parents;
  // Calls back with each block of the document and its parent. It returns a pointer that must be
  // the document's own record for pin 3.
  const doc::Pin* pin = example::guide::list_document(
      scene, [&](doc::BlockId id, doc::BlockId parent, std::string_view) { parents[id] = parent; });
  EXPECT_EQ(parents.size(), scene.document.content().blocks.size());
  // The document holds more blocks than the scope lists, because it also counts the block that
  // holds them.
  EXPECT_GT(parents.size(), blocks.size()) << "the scope's blocks and the block that holds them";
  EXPECT_EQ(pin, scene.document.pin(doc::PinId{3}));
}

TEST(GuideSnippets, AHitIsHandedToTheHandlerOfItsKind) {
  Scene scene = settled_grid();
  const auto shaper = text::Shaper::create(0);
  ASSERT_TRUE(shaper.has_value());
  const paint::Theme theme = paint::Theme::stock();
  paint::Recording<text::Shaper> recording(*shaper, theme.palette);
  const example::guide::Context ctx{theme, recording, 1.0f};
  std::vector<std::string> handled;
  // Each handler records a string naming its kind and the id, so both the order and the kind of
  // dispatch can be compared at once.
  const example::guide::HitHandlers handlers{
      .edit_title = [&](shape::ShapeId id) { handled.push_back("title " + shape::debug_text(id)); },
      .edit_type_label = [&](doc::BlockId id) { handled.push_back("type " + doc::debug_text(id)); },
      .select_port = [&](doc::PinId id) { handled.push_back("port " + doc::debug_text(id)); },
      .edit_pin =
          [&](doc::PinId id, widget::PinPart part) {
            handled.push_back(fmt::format("pin {} {}", doc::debug_text(id), part_name(part)));
          },
      .edit_wire_label = [&](doc::RouteId id, doc::RouteLabelId) { handled.push_back("label " + doc::debug_text(id)); },
      .select_wire = [&](doc::RouteId id) { handled.push_back("wire " + doc::debug_text(id)); },
      .select_shape = [&](shape::ShapeId id) { handled.push_back("shape " + shape::debug_text(id)); },
  };
  const shape::ShapeId block = shape::ShapeId::rect(doc::BlockId{2});
  geom::Pos2 title{};
  geom::Pos2 middle{};
  doc::PinId pin{};
  geom::Pos2 stub{};
  {
    const widget::Drawing view = scene.drawing();
    const auto shape = view.shape(block);
    ASSERT_TRUE(shape.has_value());
    // Inside the title's row, which lies above, across or below the edge
    // its side names.
    const doc::LabelSide side = scene.document.block(doc::BlockId{2})->title.side;
    // Moves 7 px from the title anchor into its row: up for a Top title, down for a Bottom one,
    // and not at all otherwise.
    const float into_row = side == doc::LabelSide::Top ? -7.0f : side == doc::LabelSide::Bottom ? 7.0f : 0.0f;
    title = *shape->title_anchor() + geom::Vec2{0.0f, into_row};
    middle = shape->gui_rect().center();
    const auto pins = view.block_pins(doc::BlockId{2});
    ASSERT_FALSE(pins.empty());
    pin = pins.front().first;
    // The first pin's anchor is the end of its stub.
    stub = *view.anchor(pin);
  }
  example::guide::on_hit(scene, title, ctx, handlers);
  example::guide::on_hit(scene, middle, ctx, handlers);
  example::guide::on_hit(scene, stub, ctx, handlers);
  // A point far off the grid hits nothing and reaches no handler, which is why four hits give
  // three entries.
  example::guide::on_hit(scene, geom::Pos2{-1e6f, -1e6f}, ctx, handlers);
  // At the stub's end lie the stub and the tag's placeholder ("+tag"),
  // which is tested first.
  EXPECT_EQ(handled, (std::vector<std::string>{"title Rect(b2)", "shape Rect(b2)",
                                               fmt::format("pin {} Tag", doc::debug_text(pin))}));
}

TEST(GuideSnippets, ATitleOfSeveralLinesIsPaintedRowByRowCentred) {
  Scene scene = settled_grid();
  const std::string title = "fifty\nfilters and more\nx";
  // The two newlines give three rows of different widths.
  ASSERT_TRUE(rename_title(scene, doc::BlockId{2}, title).has_value());
  const auto shaper = text::Shaper::create(0);
  ASSERT_TRUE(shaper.has_value());
  std::size_t titles = 0;
  for (const paint::DrawOp& drawn : recorded_scene(scene, *shaper, geom::Vec2{})) {
    const auto* op = std::get_if<paint::WrappedTextOp>(&drawn);
    if (op == nullptr || op->text != title) continue;
    ++titles;
    // Only the horizontal part of the anchor is checked, and it must be centred.
    EXPECT_EQ(op->anchor.horizontal(), paint::TOP_CENTER.horizontal()) << "a title is centred";
    const paint::Layout layout = shaper->layout(op->text, op->font, op->wrap);
    ASSERT_EQ(layout.rows.size(), 3u);
    // Each row's first glyph, by the row its baseline lies in.
    std::map<float, float> first_x;
    // Keys each row by its baseline y and keeps the first glyph painted on it. The map orders
    // baselines from top to bottom, so entry 0 is row 0.
    example::guide::paint_text(*shaper, *op, [&](std::uint16_t, geom::Pos2 at, float, std::uint32_t) {
      if (!first_x.contains(at.y)) first_x[at.y] = at.x;
    });
    ASSERT_EQ(first_x.size(), 3u);
    std::size_t row = 0;
    for (const auto& [baseline, x] : first_x) {
      // A row is centred when its first x plus half its width falls on the rect's middle. The
      // short row "x" therefore starts further right than the longer rows.
      const float centre = x + layout.rows[row].width() / 2.0f;
      EXPECT_NEAR(centre, (op->rect.min.x + op->rect.max.x) / 2.0f, 1e-3f) << "row " << row;
      ++row;
    }
  }
  EXPECT_EQ(titles, 1u);
}

TEST(GuideSnippets, ADeleteTakesTheBlockWithTheWiresOnItsPins) {
  Scene scene = settled_grid();
  std::vector<doc::RouteId> on_pins;
  // Collects the scope wires with a pin on block 4, which the delete must also take.
  for (const auto& [id, route] : scene.drawing().scope_routes())
    if (scene.document.pin(route->from)->owner == doc::BlockId{4} ||
        scene.document.pin(route->to)->owner == doc::BlockId{4})
      on_pins.push_back(id);
  ASSERT_FALSE(on_pins.empty());
  // Route 7 must exist before the step, since the step is expected to remove it too.
  ASSERT_NE(scene.document.route(doc::RouteId{7}), nullptr);
  const std::size_t blocks = scene.document.content().blocks.size();

  ASSERT_TRUE(example::guide::delete_some(scene));
  EXPECT_EQ(scene.document.block(doc::BlockId{4}), nullptr);
  // Exactly one block goes, so the delete takes no other block with it.
  EXPECT_EQ(scene.document.content().blocks.size(), blocks - 1);
  for (const doc::RouteId id : on_pins) EXPECT_EQ(scene.document.route(id), nullptr) << "wire " << id.value;
  EXPECT_EQ(scene.document.route(doc::RouteId{7}), nullptr);
}

TEST(GuideSnippets, ASavedDocumentLoadsBackWithoutItsNameTopRootPortsAndIds) {
  const std::vector<std::string> blocks = json_blocks(QUERNEL_DOCS_DIR "/file-format.md");
  ASSERT_EQ(blocks.size(), 2u);
  // The page's document with a port of the root added.
  std::string text = blocks[0];
  // The search needs this exact spelling and spacing from the page. The added pin p9 has only a
  // name and becomes the first entry of the pins object.
  const std::string pins = "\"pins\": {";
  const auto found = text.find(pins);
  ASSERT_NE(found, std::string::npos);
  text.insert(found + pins.size(), "\"p9\": {\"name\": \"outside\"}, ");
  std::optional<Scene> opened;
  example::guide::open(text, opened);
  ASSERT_TRUE(opened.has_value());
  std::map<std::string, std::string> files;
  const example::guide::WriteFile write_file = [&](const std::string& path, const std::string& saved) {
    files[path] = saved;
  };
  // Saving writes through the callback into `files` under the given path.
  ASSERT_TRUE(example::guide::save(*opened, "chain.quernel", write_file));
  ASSERT_EQ(files.count("chain.quernel"), 1u);
  const auto as_document = store::document_file::parse(files["chain.quernel"], "chain.quernel");
  // The saved text is an envelope, not a document file, so parsing it as one fails because the
  // version field is missing.
  ASSERT_FALSE(as_document.has_value()) << "an envelope is no document file";
  EXPECT_TRUE(as_document.error().message.starts_with("missing field `version` at line 1 column "));
  const std::string diagnostic = store::render_diagnostic(as_document.error());
  // The rendered diagnostic ends with the store's note telling what an envelope is.
  EXPECT_TRUE(diagnostic.ends_with("note: " + std::string(store::document_file::ENVELOPE_NOTE) + "\n")) << diagnostic;
  // And the other way round: a document file pasted says what it is.
  const auto pasted_document = paste_text(*opened, text, doc::GridVec{}, store::DocumentNonce::mint());
  ASSERT_FALSE(pasted_document.has_value());
  EXPECT_EQ(display_text(pasted_document.error()),
            "the clipboard holds no diagram: unknown variant `version`, expected `V2` or `PinsV2` at line 2 "
            "column 11; the text is a document file, which store::document_file::parse opens");

  std::optional<Scene> loaded;
  trace::RecordingSubscriber events;
  {
    // Events are captured only while the load runs.
    const trace::ScopedSubscriber on(events);
    example::guide::load("chain.quernel", [&](const std::string& path) { return files[path]; }, loaded);
  }
  ASSERT_TRUE(loaded.has_value());
  const doc::Content& before = opened->document.content();
  const doc::Content& after = loaded->document.content();
  EXPECT_EQ(after.blocks.size(), before.blocks.size());
  // The page's 6 pins plus p9 make 7, and the load lands 6 of them, which the warning below
  // reports.
  EXPECT_EQ(after.pins.size(), before.pins.size() - 1) << "all but the root's port";
  bool warned = false;
  for (const trace::Record& event : events.events())
    warned = warned || (event.level == trace::Level::Warn && event.text.starts_with("paste landed 6 of 7 pins"));
  EXPECT_TRUE(warned);
  EXPECT_EQ(after.routes.size(), before.routes.size());
  EXPECT_EQ(after.route_labels.size(), before.route_labels.size());
  EXPECT_EQ(after.texts.size(), before.texts.size());
  EXPECT_EQ(after.areas.size(), before.areas.size());
  EXPECT_EQ(after.images.size(), before.images.size());
  EXPECT_EQ(after.assets.size(), before.assets.size());
  // Each block's place, size and name, and each wire's stored corners, come back.
  const auto blocks_of = [](const doc::Content& content) {
    std::vector<std::string> out;
    for (const auto& [id, block] : content.blocks)
      out.push_back(fmt::format("{} {}", block->title.name, debug_text(block->rect)));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(blocks_of(after), blocks_of(before));
  // Wires are compared only by their counts of stored corners, again sorted and without ids.
  const auto corners_of = [](const doc::Content& content) {
    std::vector<std::size_t> out;
    for (const auto& [id, route] : content.routes) out.push_back(route->waypoints.size());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(corners_of(after), corners_of(before));
  EXPECT_FALSE(before.title_block.name.empty());
  // The loaded document's title block is empty, and the scopes below show it opens at the root.
  EXPECT_EQ(after.title_block, doc::TitleBlock{}) << "the name and the top are left out";
  EXPECT_FALSE(loaded->scopes.last().has_value()) << "at the root";
}

// The pins of a document by name.
std::map<std::string, std::pair<doc::PinId, const doc::Pin*>> pins_by_name(const doc::Document& document) {
  std::map<std::string, std::pair<doc::PinId, const doc::Pin*>> pins;
  // A later pin with the same name overwrites an earlier one. The count of 5 checked below
  // therefore also requires the built document's names to be unique.
  for (const auto& [id, pin] : document.content().pins) pins[pin->name.str()] = {id, pin.get()};
  return pins;
}

TEST(GuideSnippets, APictureIsPlacedAndMadeAnIconFromItsText) {
  Scene scene = settled_grid();
  const doc::BlockId block{2};
  // The picture is given as SVG text, which the step files as an asset and turns into the block's
  // icon.
  ASSERT_TRUE(example::guide::picture_in_code(scene, block, "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>"));
  const doc::Content& content = scene.document.content();
  ASSERT_EQ(content.images.size(), 1u);
  EXPECT_EQ(content.assets.size(), 1u) << "one picture, filed once";
  EXPECT_FALSE(scene.document.block(block)->icon.is_none());
}

TEST(GuideSnippets, ADocumentBuiltInCodeHoldsWhatTheStepSays) {
  std::optional<Scene> built;
  example::guide::build_in_code(built);
  ASSERT_TRUE(built.has_value());
  Scene& scene = *built;
  const doc::Content& content = scene.document.content();
  EXPECT_EQ(content.blocks.size(), 3u);
  EXPECT_EQ(content.routes.size(), 3u);
  EXPECT_EQ(content.areas.size(), 1u);
  ASSERT_EQ(content.texts.size(), 1u);
  EXPECT_EQ(content.texts.begin()->second->text, "a filtered source");
  const auto pins = pins_by_name(scene.document);
  ASSERT_EQ(pins.size(), 5u);
  // The direction and tag each named pin must have. Only "in" carries a tag.
  const std::map<std::string, std::pair<doc::PinDir, std::string>> meant = {
      {"out", {doc::PinDir::Output, ""}}, {"in", {doc::PinDir::Input, "J1"}}, {"y", {doc::PinDir::Output, ""}},
      {"a", {doc::PinDir::Input, ""}},    {"b", {doc::PinDir::Output, ""}}};
  for (const auto& [name, dir_and_tag] : meant) {
    ASSERT_EQ(pins.count(name), 1u) << name;
    EXPECT_EQ(pins.at(name).second->dir, dir_and_tag.first) << name;
    EXPECT_EQ(pins.at(name).second->tag, dir_and_tag.second) << name;
  }
  // Inside the filter, the ports' bodies where the step says, and every
  // wire of both scopes laid from pin to pin.
  const doc::BlockId filter = pins.at("in").second->owner;
  EXPECT_EQ(scene.document.block(filter)->title.name, "filter");
  // Two passes, first outside the filter and then inside it. The push in the second pass leaves
  // the scene inside the filter.
  for (const bool inside : {false, true}) {
    if (inside) scene.scopes.push(filter);
    const widget::Drawing view = scene.drawing();
    for (const auto& [id, route] : view.scope_routes()) {
      const presentation::RouteGeometry* laid = view.presentation.route(id);
      ASSERT_NE(laid, nullptr);
      // Every laid wire runs exactly from its from pin's anchor to its to pin's anchor.
      EXPECT_EQ(laid->points().front(), view.anchor(route->from));
      EXPECT_EQ(laid->points().back(), view.anchor(route->to));
    }
    EXPECT_EQ(view.scope_routes().size(), inside ? 2u : 1u);
    if (!inside) continue;
    std::map<std::string, geom::Rect> bodies;
    for (const auto& [id, port] : view.ports_layer()) bodies[port.pin->name.str()] = port.body();
    // "in" covers 240 to 315 px by 0 to 30 px, which is 5 x 2 cells starting at cell 16.
    EXPECT_EQ(bodies.at("in"), (geom::Rect{{240.0f, 0.0f}, {315.0f, 30.0f}}));
    EXPECT_EQ(bodies.at("y"), (geom::Rect{{645.0f, 180.0f}, {720.0f, 210.0f}}));
  }
}

TEST(GuideSnippets, ARouteToolPressOnAStubOrItsTagStartsAWire) {
  std::optional<Scene> built;
  example::guide::build_in_code(built);
  ASSERT_TRUE(built.has_value());
  Scene& scene = *built;
  const doc::PinId out = pins_by_name(scene.document).at("out").first;
  const auto shaper = text::Shaper::create(0);
  ASSERT_TRUE(shaper.has_value());
  const paint::Theme theme = paint::Theme::stock();
  paint::Recording<text::Shaper> recording(*shaper, theme.palette);
  const example::guide::Context ctx{theme, recording, 1.0f};
  // Names the part of "out" that a point hits, or gives "other" for any other hit or for no hit.
  const auto part_at = [&](geom::Pos2 p) {
    const auto hit = widget::resolve_at_pos(scene.drawing(), p, ctx);
    const auto* pin = hit ? hit->as<widget::HitTarget::Pin>() : nullptr;
    return pin != nullptr && pin->anchor == out ? std::string(part_name(pin->part)) : "other";
  };
  const auto started_at = [&](geom::Pos2 p) {
    std::optional<doc::PinId> started;
    // The callback fires only when the press starts a wire, and it reports the pin the wire starts
    // from.
    example::guide::press_route_tool(scene, p, ctx, [&](doc::PinId pin) { started = pin; });
    return started;
  };
  // "out" sits on the source's East edge (x 90) at slot 0, row 30; its tag
  // is empty, so "+tag" is hit over the stub (x 90 to 105).
  struct Case {
    geom::Pos2 at;
    std::string part;
    std::optional<doc::PinId> starts;
  };
  // Points from x 91 to 104 between rows 11 and 31 hit the tag, while rows 32 and 34 hit the stub.
  // (97, 40) and (116, 40) resolve to no part of "out" yet still start a wire from it, and only
  // (300, 300) starts none.
  const std::vector<Case> tag_shown = {
      {{91.0f, 30.0f}, "Tag", out},  {{97.0f, 30.0f}, "Tag", out},    {{104.0f, 30.0f}, "Tag", out},
      {{97.0f, 11.0f}, "Tag", out},  {{97.0f, 31.0f}, "Tag", out},    {{97.0f, 32.0f}, "Stub", out},
      {{97.0f, 34.0f}, "Stub", out}, {{97.0f, 40.0f}, "other", out},
      {{116.0f, 40.0f}, "other", out}, {{300.0f, 300.0f}, "other", std::nullopt},
  };
  for (const Case& c : tag_shown) {
    EXPECT_EQ(part_at(c.at), c.part) << geom::debug_text(c.at);
    EXPECT_EQ(started_at(c.at), c.starts) << geom::debug_text(c.at);
  }
  // A hidden tag is never hit: the stub answers on its row.
  ASSERT_TRUE(run_edit(scene, "set_tag_visibility", [&](doc::DocView view, doc::CommitBuilder& builder) {
                const doc::PinId hidden[] = {out};
                edit::set_tag_visibility(view.doc, hidden, true, builder);
              }).has_value());
  // Points that hit the tag before now hit the stub, and a press there still starts from "out".
  for (const geom::Pos2 at : {geom::Pos2{91.0f, 30.0f}, geom::Pos2{104.0f, 30.0f}, geom::Pos2{97.0f, 34.0f}}) {
    EXPECT_EQ(part_at(at), "Stub") << geom::debug_text(at);
    EXPECT_EQ(started_at(at), out) << geom::debug_text(at);
  }
  // (97, 12) hit the tag before. With the tag hidden, nothing of "out" answers there.
  EXPECT_EQ(part_at({97.0f, 12.0f}), "other");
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
  // Moves the text box's x to the edge the test comment names. The reader still accepts it, and
  // the drop of (2, 2) below carries it past the edge.
  envelope.replace(found, at.size(), "\"pos\": {\"x\": 1048576,");
  ASSERT_TRUE(edit::Clipboard::from_json(envelope).has_value());

  // The stamp taken before the paste shows whether the refused paste changed anything.
  const doc::DocStamp before = scene.document.stamp();
  trace::RecordingSubscriber events;
  // The subscriber stays in place for the rest of the test, so every event of the paste is
  // captured.
  const trace::ScopedSubscriber on(events);
  const auto pasted = paste_text(scene, envelope, doc::GridVec{2, 2}, store::DocumentNonce::mint());
  // The paste returns a value but lands nothing: no roots and an unchanged stamp. The one box past
  // the edge keeps the block and its pins out as well.
  ASSERT_TRUE(pasted.has_value());
  EXPECT_TRUE(pasted->empty());
  EXPECT_EQ(scene.document.stamp(), before);
  std::vector<std::string> warnings;
  // Only warnings from the clipboard's target are kept.
  for (const trace::Record& event : events.events())
    if (event.level == trace::Level::Warn && event.target == "quernel_editor::edit::clipboard")
      warnings.push_back(event.text);
  // One warning counts each kind of record, offered and landed. It lists 1 block, 2 pins and 1
  // text offered, and none landed.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "paste landed 0 of 1 blocks, 0 of 2 pins, 0 of 0 wires, 0 of 1 texts, 0 of 0 areas and 0 "
                          "of 0 images: a place, size or picture box would leave the grid's extent"}));
}

}  // namespace
}  // namespace quernel::editor::session
