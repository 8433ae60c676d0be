// quernel_host: a small host of the quernel engine. It opens a document
// (the file named on the command line, or the embedded sample), runs a
// short scripted editing session and writes an SVG of each stage:
//
//   quernel_host [-o OUT_DIR] [DOCUMENT.json]
//
//   01-opened.svg         the document's top scope as it loads
//   02-drag-frame-N.svg   three preview frames of a block dragged, with guides
//   03-dragged.svg        the drag committed (wires solved again)
//   03-resize-frame.svg   a preview frame of that block resized by a corner
//   03-resized.svg        the resize committed where the frame showed it
//   04-renamed.svg        the dragged block renamed to a title of two
//                         lines, each centred over the block
//   05-wire-frame-N.svg   three route-tool frames: the way a new wire would
//                         take from the dragged block's first pin
//   06-wired.svg          that wire made, to a new pin on a free slot of
//                         the last block
//   07-pasted.svg         the last block copied and pasted below
//   08-hit.svg            a hit test at the dragged block's middle, marked
//   09-undone.svg         the paste undone
//   10-built.svg          a document built in code, as the guide's step 16
//                         builds it: a source wired to a filter, an area and
//                         a text box at the root
//   11-built-inside.svg   inside the filter: a block wired to its ports
//
// The built document is checked (its records, and each wire laid on its
// pins, orthogonal and through no block); a failed check fails the run.
// Warnings the engine reports (a paste that left wires out) are printed.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "doc/document.h"
#include "doc/grid.h"
#include "doc/overloaded.h"
#include "editor/edit/create_pin.h"
#include "editor/edit/delete.h"
#include "editor/edit/scope.h"
#include "editor/render/draw_context.h"
#include "editor/render/resize_mode.h"
#include "editor/render/roles.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/drag_frame.h"
#include "editor/session/new_wire.h"
#include "editor/session/resize_frame.h"
#include "editor/session/run_edit.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/align/align_guides.h"
#include "editor/widget/drawing.h"
#include "editor/widget/hit/hit_resolve.h"
#include "editor/widget/hit/hit_target.h"
#include "editor/widget/scene.h"
#include "geom/grid.h"
#include "geom/rect.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "store/diagnostic.h"
#include "store/document_file.h"
#include "store/document_nonce.h"
#include "text/shaper.h"
#include "trace/subscriber.h"

#include "guide_snippets.h"
#include "sample.h"
#include "svg_canvas.h"

namespace {

using namespace quernel;
using editor::shape::ShapeId;
using Recording = paint::Recording<text::Shaper>;
using Context = editor::render::DrawContext<Recording>;

// Prints the engine's warnings and errors; the rest (debug events of every
// edit, info spans of every pass) is turned away before it is prepared.
class PrintWarnings final : public trace::Subscriber {
 public:
  bool enabled(trace::Level level, std::string_view) const override { return level >= trace::Level::Warn; }
  void on_event(const trace::Event& event) override {
    std::fprintf(stderr, "%s: %.*s\n", event.level == trace::Level::Warn ? "warning" : "error",
                 static_cast<int>(event.message.size()), event.message.data());
  }
  void on_enter(const trace::SpanInfo&) override {}
  void on_exit(const trace::SpanInfo&) override {}
};

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// Everything one picture needs: the theme, the face text is measured in,
// and where the pictures go.
struct Painter {
  paint::Theme theme = paint::Theme::stock();
  text::Shaper shaper;
  std::filesystem::path out_dir;

  // Records the drawing with `draw` and writes it as OUT_DIR/<name>.svg,
  // framed around the world rectangle `bounds` gives for what was drawn.
  template <class Draw, class Bounds>
  bool write(std::string_view name, editor::widget::Drawing& drawing, Draw&& draw, Bounds&& bounds,
             const example::Overlay& overlay = {}) const {
    Recording recording(shaper, theme.palette);
    const Context ctx{theme, recording, 1.0f};
    // Text boxes are measured before anything draws or tests them.
    drawing.refresh_text_extents(ctx);
    draw(ctx);
    geom::Rect area = bounds(ctx).value_or(geom::Rect{{0, 0}, {300, 200}});
    constexpr float MARGIN = 60.0f;
    area = geom::Rect{{area.min.x - MARGIN, area.min.y - MARGIN}, {area.max.x + MARGIN, area.max.y + MARGIN}};
    const example::SvgPage page{area, theme.resolve(editor::render::look::UNDERLAY), std::string(name)};
    std::ofstream out(out_dir / fmt::format("{}.svg", name), std::ios::binary);
    out << example::to_svg(recording.ops(), overlay, page);
    return static_cast<bool>(out);
  }

  // The scope at rest, as the engine's scene passes draw it.
  bool write_scene(std::string_view name, editor::widget::Drawing drawing, const example::Overlay& overlay = {}) const {
    return write(
        name, drawing, [&](const Context& ctx) { editor::widget::draw_scene(drawing, ctx); },
        [&](const Context& ctx) { return drawing.content_bounds(ctx); }, overlay);
  }
};

example::Overlay guide_overlay(std::span<const editor::widget::Guide> guides, const paint::Theme& theme) {
  example::Overlay overlay;
  for (const editor::widget::Guide& guide : guides)
    overlay.paths.push_back({{guide.from, guide.to}, 1.0f, theme.resolve(editor::render::look::GUIDE)});
  return overlay;
}

// The route tool's way for a new wire, drawn over the scene.
example::Overlay wire_overlay(std::vector<geom::Pos2> way, const paint::Theme& theme) {
  example::Overlay overlay;
  if (way.size() >= 2) overlay.paths.push_back({std::move(way), 2.0f, theme.resolve(editor::render::look::GUIDE)});
  return overlay;
}

// The first slot no pin holds on the block's boundary, when the block's
// height offers it: where the example's new wire ends.
std::optional<doc::PinSlot> free_slot(const editor::widget::Drawing& view, doc::BlockId block) {
  const auto shape = view.shape(ShapeId::rect(block));
  if (!shape) return std::nullopt;
  const doc::PinSlot slot =
      editor::edit::first_free_slot(editor::edit::taken_slots(view.read(), editor::edit::Scope::of_block(block)));
  const std::int32_t highest = geom::grid::max_pin_slot(shape->gui_rect().height());
  if (static_cast<std::int64_t>(slot.offset) > highest) return std::nullopt;
  return slot;
}

// The checks of the document built in code: each failure is a line in
// `faults`; the answer is how many checks ran.
struct BuiltChecks {
  std::vector<std::string> faults;
  int ran = 0;

  void expect(bool holds, std::string what) {
    ++ran;
    if (!holds) faults.push_back(std::move(what));
  }

  // Every wire of the scope laid from its first pin's anchor to its last's,
  // in straight legs, through no block of the scope.
  void wires_laid(const editor::widget::Drawing& view, std::size_t count) {
    const auto routes = view.scope_routes();
    expect(routes.size() == count, fmt::format("{} wires in the scope, not {}", routes.size(), count));
    std::vector<geom::Rect> blocks;
    for (const auto& [id, block] : view.blocks_layer()) blocks.push_back(block.rect());
    for (const auto& [id, route] : routes) {
      const auto* laid = view.presentation.route(id);
      expect(laid != nullptr, fmt::format("wire r{} is not laid", id.value));
      if (laid == nullptr) continue;
      const std::vector<geom::Pos2> points = laid->points();
      expect(points.size() >= 2 && points.front() == view.anchor(route->from) && points.back() == view.anchor(route->to),
             fmt::format("wire r{} does not run from pin to pin", id.value));
      for (std::size_t i = 1; i < points.size(); ++i) {
        const geom::Pos2 a = points[i - 1];
        const geom::Pos2 b = points[i];
        expect(a.x == b.x || a.y == b.y, fmt::format("wire r{} has a slanted leg", id.value));
        const geom::Rect leg{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
        for (const geom::Rect& r : blocks) {
          const bool crosses = leg.min.x < r.max.x && r.min.x < leg.max.x && leg.min.y < r.max.y && r.min.y < leg.max.y;
          expect(!crosses, fmt::format("wire r{} runs through a block", id.value));
        }
      }
    }
  }

  // The pin named `name` in the document, with its direction and tag.
  void pin(const doc::Document& document, std::string_view name, doc::PinDir dir, std::string_view tag) {
    const doc::Pin* found = nullptr;
    for (const auto& [id, record] : document.content().pins)
      if (record->name == name) found = record.get();
    expect(found != nullptr && found->dir == dir && found->tag == tag,
           fmt::format("no pin \"{}\" with its direction and tag", name));
  }
};

int fail(std::string_view what) {
  std::fprintf(stderr, "quernel_host: %.*s\n", static_cast<int>(what.size()), what.data());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out_dir = "quernel-host-out";
  std::optional<std::filesystem::path> document_path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-o" && i + 1 < argc) out_dir = argv[++i];
    else if (!arg.starts_with("-") && !document_path) document_path = arg;
    else return fail("usage: quernel_host [-o OUT_DIR] [DOCUMENT.json]");
  }

  PrintWarnings warnings;
  trace::set_global_subscriber(&warnings);

  // 1. Open the document: read the text, then fold its entities into a
  //    session (which checks every reference), opened at its top block.
  std::string name = "sample.json";
  std::string text(example::SAMPLE_DOCUMENT);
  if (document_path) {
    auto read = read_file(*document_path);
    if (!read) return fail(fmt::format("cannot read {}", document_path->string()));
    name = document_path->string();
    text = std::move(*read);
  }
  auto parsed = store::document_file::parse(text, name);
  if (!parsed) {
    std::fputs(store::render_diagnostic(parsed.error()).c_str(), stderr);
    return 1;
  }
  auto opened = editor::session::lowered_scene(*parsed);
  if (!opened) return fail(fmt::format("{}: {}", name, opened.error()));
  editor::session::Scene scene = std::move(*opened);
  const store::DocumentNonce nonce = store::DocumentNonce::mint();
  std::vector<doc::Document> history{scene.document};  // undo: earlier document values

  auto shaper = text::Shaper::create(0);  // Roboto: the face the stock theme's text is measured in
  if (!shaper) return fail(fmt::format("{}", shaper.error()));
  std::filesystem::create_directories(out_dir);
  const Painter painter{.shaper = std::move(*shaper), .out_dir = out_dir};
  if (!painter.write_scene("01-opened", scene.drawing())) return fail("cannot write the pictures");

  // The blocks of the current scope, ascending by id.
  std::vector<doc::BlockId> blocks;
  for (const auto& [id, block] : scene.drawing().blocks_layer()) blocks.push_back(*id.block());
  if (blocks.empty()) {
    std::printf("quernel_host: the scope holds no block; wrote %s\n", (out_dir / "01-opened.svg").c_str());
    return 0;
  }
  const doc::BlockId dragged = blocks.front();
  const ShapeId dragged_shape = ShapeId::rect(dragged);

  // 2. A drag: preview frames, each carrying the whole offset so far and
  //    drawn with the original hidden, then one commit at the release.
  const geom::Vec2 release{45.0f, 30.0f};
  {
    editor::widget::Drawing view = scene.drawing();
    for (int frame = 1; frame <= 3; ++frame) {
      const float part = static_cast<float>(frame) / 3.0f;
      const geom::Vec2 offset{release.x * part, release.y * part};
      const editor::widget::Move moves[] = {{dragged_shape, offset}};
      // The sample's first block has room to move: each frame lands it.
      if (!view.suppose_drag(moves)) return fail(fmt::format("drag frame {} would not land the block", frame));
      const ShapeId ids[] = {dragged_shape};
      const auto guides = editor::widget::shape_drag_guides(view, ids, offset);
      painter.write(
          fmt::format("02-drag-frame-{}", frame), view,
          [&](const Context& ctx) { editor::session::draw_drag_frame(view, moves, ctx); },
          [&](const Context& ctx) { return editor::session::drag_frame_bounds(view, moves, ctx); },
          guide_overlay(guides, painter.theme));
    }
  }  // the preview's drawing is dropped before the commit
  // The release commits the edit the preview showed: move_shapes carries
  // the wires as the frames laid them.
  const ShapeId released[] = {dragged_shape};
  auto moved = scene.commit([&](editor::widget::Drawing& d) { d.move_shapes(released, release); });
  if (!moved) return fail(fmt::format("the drag did not fold: {}", moved.error()));
  history.push_back(scene.document);
  painter.write_scene("03-dragged", scene.drawing());

  // 2b. A resize by the bottom right corner, dragged off the cells and the
  //     height ladder: the frame shows where the block lands, and the
  //     release lands it there.
  const editor::widget::CornerDrag grown{dragged_shape, editor::render::ResizeMode::RightBottom, {22.0f, 37.0f}};
  {
    editor::widget::Drawing view = scene.drawing();
    view.suppose_corner_drag(grown);
    painter.write(
        "03-resize-frame", view, [&](const Context& ctx) { editor::session::draw_resize_frame(view, grown, ctx); },
        [&](const Context& ctx) { return editor::session::resize_frame_bounds(view, grown, ctx); });
  }
  auto resized = scene.commit([&](editor::widget::Drawing& d) { d.resize_shape(grown); });
  if (!resized) return fail(fmt::format("the resize did not fold: {}", resized.error()));
  history.push_back(scene.document);
  painter.write_scene("03-resized", scene.drawing());

  // 3. A rename: an edit with no drawing call of its own, run as a gesture.
  //    A title of several lines is drawn row by row, each centred as the
  //    text op's anchor says (svg_canvas.cpp).
  if (auto renamed = editor::session::rename_title(scene, dragged, "moved\nand renamed"); !renamed)
    return fail(fmt::format("the rename did not fold: {}", renamed.error()));
  history.push_back(scene.document);
  painter.write_scene("04-renamed", scene.drawing());

  // 4. A new wire: route-tool frames from the dragged block's first pin
  //    towards a free slot of the last block, then the click there, which
  //    makes the pin and the wire in one commit.
  std::optional<doc::PinId> from;
  std::optional<doc::PinSlot> slot;
  geom::Pos2 start{};
  geom::Pos2 target{};
  {
    const editor::widget::Drawing view = scene.drawing();
    const auto pins = view.block_pins(dragged);
    if (!pins.empty()) from = pins.front().first;
    slot = free_slot(view, blocks.back());
    if (from && slot && view.anchor(*from)) {
      start = *view.anchor(*from);
      const geom::Rect r = view.shape(ShapeId::rect(blocks.back()))->gui_rect();
      // The pointer ends a cell beyond the block's edge, on the slot's row.
      const float beside =
          slot->side == doc::PinSide::East ? r.max.x + geom::grid::GRID_SIZE : r.min.x - geom::grid::GRID_SIZE;
      target = {beside, geom::grid::pin_row(r.min.y, slot->offset)};
    } else {
      from.reset();
    }
  }
  if (from) {
    for (int frame = 1; frame <= 3; ++frame) {
      const float part = static_cast<float>(frame) / 3.0f;
      const geom::Pos2 pointer{start.x + (target.x - start.x) * part, start.y + (target.y - start.y) * part};
      editor::widget::Drawing view = scene.drawing();
      auto way = editor::session::wire_tool_frame(view, *from, pointer);
      painter.write_scene(fmt::format("05-wire-frame-{}", frame), std::move(view),
                          wire_overlay(std::move(way), painter.theme));
    }
    auto wired = editor::session::add_wire(scene, *from, editor::session::FreeSlot{blocks.back(), *slot});
    if (!wired) return fail(fmt::format("the wire did not fold: {}", wired.error()));
    if (!*wired) return fail("the wire was refused");
    history.push_back(scene.document);
    painter.write_scene("06-wired", scene.drawing());
    std::printf("quernel_host: wire r%u from p%u to the new pin p%u\n", (*wired)->route.value, from->value,
                (*wired)->pin->value);
  } else {
    std::printf("quernel_host: no pin to start a wire from, or no free slot to end it on\n");
  }

  // 5. Copy the last block into envelope text (what a host puts on the
  //    system clipboard) and paste that text back, 9 cells lower.
  const editor::edit::Target copied[] = {blocks.back()};
  const auto envelope = editor::session::copy_selection(scene, copied).to_json();
  if (!envelope) return fail("the copy holds a picture that cannot be written");
  std::fflush(stdout);  // keep the order of our lines and the engine's warnings
  auto pasted = editor::session::paste_text(scene, *envelope, doc::GridVec{-12, 9}, nonce);
  if (!pasted) return fail(fmt::format("the paste failed: {}", pasted.error()));
  history.push_back(scene.document);
  painter.write_scene("07-pasted", scene.drawing());
  std::printf("quernel_host: pasted %zu shape(s):", pasted->size());
  for (const auto& root : *pasted) std::printf(" %s", editor::edit::debug_text(root).c_str());
  std::printf("\n");

  // 6. A hit test at the dragged block's middle.
  {
    editor::widget::Drawing view = scene.drawing();
    const auto shape = view.shape(dragged_shape);
    if (!shape) return fail("the dragged block left the scope");
    const geom::Rect r = shape->gui_rect();
    const geom::Pos2 middle{(r.min.x + r.max.x) / 2.0f, (r.min.y + r.max.y) / 2.0f};
    Recording measuring(painter.shaper, painter.theme.palette);
    const auto hit = editor::widget::resolve_at_pos(view, middle, Context{painter.theme, measuring, 1.0f});
    // What was hit, read by its kind (the other kinds are named as logs print them).
    using editor::widget::HitTarget;
    std::string what = "nothing";
    if (hit) {
      what = std::visit(doc::Overloaded{
                            [](const HitTarget::Title& t) { return "the title of " + editor::shape::debug_text(t.shape); },
                            [](const HitTarget::Shape& s) { return "the body of " + editor::shape::debug_text(s.shape); },
                            [&](const auto&) { return editor::widget::debug_text(*hit); },
                        },
                        hit->value);
    }
    std::printf("quernel_host: at (%.1f, %.1f): %s\n", middle.x, middle.y, what.c_str());
    example::Overlay marker;
    marker.discs.push_back({middle, 4.0f, painter.theme.resolve(editor::render::look::GUIDE), 0.0f, 0});
    painter.write_scene("08-hit", view, marker);
  }

  // 7. Undo: the session takes an earlier document value back.
  history.pop_back();
  scene.document = history.back();
  painter.write_scene("09-undone", scene.drawing());

  // 8. A document built in code, as the guide's step 16 builds it, checked.
  std::optional<editor::session::Scene> built;
  example::guide::build_in_code(built);
  if (!built) return fail("the document built in code did not fold");
  BuiltChecks checks;
  const doc::Content& content = built->document.content();
  checks.expect(content.blocks.size() == 3 && content.pins.size() == 5 && content.routes.size() == 3 &&
                    content.areas.size() == 1 && content.texts.size() == 1,
                "the document holds 3 blocks, 5 pins, 3 wires, an area and a text box");
  checks.pin(built->document, "out", doc::PinDir::Output, "");
  checks.pin(built->document, "in", doc::PinDir::Input, "J1");
  checks.pin(built->document, "y", doc::PinDir::Output, "");
  checks.pin(built->document, "a", doc::PinDir::Input, "");
  checks.pin(built->document, "b", doc::PinDir::Output, "");
  std::optional<doc::BlockId> filter;
  for (const auto& [id, block] : content.blocks)
    if (block->title.name == "filter") filter = id;
  checks.expect(filter.has_value(), "a block titled \"filter\"");
  {
    const editor::widget::Drawing view = built->drawing();
    checks.expect(view.blocks_layer().size() == 2 && view.areas().size() == 1 && view.scope_texts().size() == 1,
                  "two blocks, an area and a text box at the root");
    checks.wires_laid(view, 1);
    painter.write_scene("10-built", view);
  }
  if (filter) {
    built->scopes.push(*filter);
    const editor::widget::Drawing view = built->drawing();
    checks.expect(view.blocks_layer().size() == 1 && view.ports_layer().size() == 2, "a block and two ports inside");
    // The ports' bodies where the guide says a new pin's body goes: a West
    // one at the block's left column, an East one ending at that column
    // plus four times the block's width (16 + 4 x 8 cells).
    for (const auto& [id, port] : view.ports_layer()) {
      const bool west = port.pin->slot.side == doc::PinSide::West;
      const geom::Rect body = port.body();
      checks.expect(west ? body.min.x == 240.0f && body.max.x == 315.0f : body.min.x == 645.0f && body.max.x == 720.0f,
                    fmt::format("the port \"{}\" has its body at {}", port.pin->name.str(), geom::debug_text(body.min)));
    }
    checks.wires_laid(view, 2);
    painter.write_scene("11-built-inside", view);
  }
  for (const std::string& fault : checks.faults) std::fprintf(stderr, "quernel_host: built in code: %s\n", fault.c_str());
  if (!checks.faults.empty()) return fail("the document built in code failed its checks");
  std::printf("quernel_host: built a nested document in code; %d checks passed\n", checks.ran);

  std::printf("quernel_host: wrote the stages of %s to %s\n", name.c_str(), out_dir.c_str());
  trace::set_global_subscriber(nullptr);
  return 0;
}
