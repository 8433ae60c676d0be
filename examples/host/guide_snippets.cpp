// Every C++ snippet of docs/host-guide.md, as the page shows it, each in a
// function of guide_snippets.h. Compiled with the example host against the
// installed package, so the guide cannot name a call the package lacks,
// and with the session's tests, which hold the page to this file.

#include "guide_snippets.h"

#include <cstdio>
#include <iterator>
#include <map>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "doc/asset.h"
#include "doc/commit.h"
#include "doc/content.h"
#include "doc/overloaded.h"
#include "doc/records.h"
#include "doc/shared_bytes.h"
#include "editor/content_path.h"
#include "editor/edit/assets_image.h"
#include "editor/edit/delete.h"
#include "editor/edit/naming.h"
#include "editor/presentation/route.h"
#include "editor/render/path.h"
#include "editor/shape/shape_ref.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/new_wire.h"
#include "editor/session/run_edit.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/align/align_snap.h"
#include "editor/widget/hit/anchor_pick.h"
#include "editor/widget/hit/hit_resolve.h"
#include "editor/widget/hit/hit_target.h"
#include "editor/widget/scene.h"
#include "editor/widget/solve/settle_corners.h"
#include "paint/anchor.h"
#include "paint/draw_op.h"
#include "paint/text.h"
#include "paint/theme.h"
#include "store/diagnostic.h"
#include "store/document_file.h"
#include "trace/subscriber.h"

namespace example::guide {

using namespace quernel;

namespace {

// The host's own code that snippets call with no callable to take it from.
void paint_op(const paint::DrawOp&) {}
void fit_view(const geom::Rect&) {}
void show(trace::Level, std::string_view target, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(target.size()), target.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace

void open(std::string_view text, std::optional<editor::session::Scene>& out) {
  auto parsed = store::document_file::parse(text, "drawing.json");
  if (!parsed) {                        // a store::ParseFailure
    std::fputs(store::render_diagnostic(parsed.error()).c_str(), stderr);
    return;
  }
  auto opened = editor::session::lowered_scene(*parsed);
  if (!opened) {                        // a doc::FoldError
    std::fputs(fmt::format("{}\n", opened.error()).c_str(), stderr);
    return;
  }
  editor::session::Scene scene = std::move(*opened);
  const store::DocumentNonce nonce = store::DocumentNonce::mint();
  (void)nonce;
  out.emplace(std::move(scene));
}

std::string enter_and_name(editor::session::Scene& scene) {
  scene.scopes.push(doc::BlockId{2});   // enter block b2
  const std::string breadcrumb = editor::content_path::to_string(scene.document, scene.scopes.ids());
  scene.scopes.pop();                   // back out
  return breadcrumb;
}

void list_scope(editor::session::Scene& scene, const ScopeLists& lists) {
  const auto& list_block = lists.block;
  const auto& list_pin = lists.pin;
  const auto& list_port = lists.port;
  const auto& list_wire = lists.wire;
  const auto& list_area = lists.area;
  const auto& list_text = lists.text;
  const auto& list_image = lists.image;
  const editor::widget::Drawing view = scene.drawing();
  for (const auto& [id, block] : view.blocks_layer()) {                 // child blocks
    list_block(*id.block(), block.block->title.name, block.rect());      // doc::Block; world pixels
    for (const editor::shape::BlockPin& pin : block.pins)                // its pins: id and doc::Pin
      list_pin(pin.id, pin.pin->name, pin.pin->slot, view.anchor(pin.id));
  }
  for (const auto& [id, port] : view.ports_layer())                      // the scope's own pins, from inside
    list_port(port.id, port.pin->name, port.body());
  for (const auto& [id, route] : view.scope_routes())                    // wires: id and doc::Route
    list_wire(id, route->from, route->to, route->name);
  for (const auto& [id, area] : view.areas()) list_area(*id.area(), area.area->title.name, area.rect());
  for (const auto& [id, text] : view.texts_layer()) list_text(*id.text(), text.text->text, text.rect());
  for (const auto& [id, image] : view.images_layer()) list_image(*id.image(), image.rect);
}

const doc::Pin* list_document(const editor::session::Scene& scene, const ListRecord& list_record) {
  const doc::Content& content = scene.document.content();
  fmt::print("{}: {} blocks, {} pins, {} wires, {} wire labels, {} texts, {} areas, {} images, {} pictures\n",
             content.title_block.name, content.blocks.size(), content.pins.size(), content.routes.size(),
             content.route_labels.size(), content.texts.size(), content.areas.size(), content.images.size(),
             content.assets.size());
  for (const auto& [id, block] : content.blocks)   // every block of every scope
    list_record(id, block->parent, block->title.name);
  const doc::Pin* pin = scene.document.pin(doc::PinId{3});   // one record by id; null when there is none
  return pin;
}

bool move_block(editor::session::Scene& scene) {
  const auto block = editor::shape::ShapeId::rect(doc::BlockId{2});
  const editor::shape::ShapeId moved[] = {block};
  auto done = scene.commit([&](editor::widget::Drawing& d) {
    d.move_shapes(moved, geom::Vec2{45.0f, 30.0f});   // world pixels
  });
  if (!done) { /* doc::FoldError; the document is unchanged */ }
  return done.has_value();
}

std::expected<void, doc::FoldError> drag(editor::session::Scene& scene, editor::shape::ShapeId block,
                                         geom::Pos2 pressed_at, std::span<const geom::Pos2> pointer_moves,
                                         const PaintFrame& paint_frame) {
  const editor::shape::ShapeId ids[] = {block};
  geom::Vec2 offset{};
  bool lands = true;
  {
    editor::widget::Drawing view = scene.drawing();
    for (const geom::Pos2 pointer : pointer_moves) {
      offset = pointer - pressed_at;
      offset = editor::widget::snap_drag_offset(view, ids, offset);     // optional
      const editor::widget::Move moves[] = {{block, offset}};
      lands = view.suppose_drag(moves);
      const auto guides = editor::widget::shape_drag_guides(view, ids, offset);
      paint_frame(view, moves, guides, lands);   // draw_drag_frame; mark a refused drop
    }
  }  // drop the drawing before committing
  if (!lands) return {};   // the block would land on another: nothing to commit
  auto dropped = scene.commit([&](editor::widget::Drawing& d) { d.move_shapes(ids, offset); });
  return dropped;
}

std::expected<void, doc::FoldError> resize(editor::session::Scene& scene, editor::shape::ShapeId block,
                                           geom::Pos2 pressed_at, std::span<const geom::Pos2> pointer_moves,
                                           const PaintResizeFrame& paint_frame) {
  editor::widget::CornerDrag drag{block, editor::render::ResizeMode::RightBottom, {}};
  {
    editor::widget::Drawing view = scene.drawing();
    for (const geom::Pos2 pointer : pointer_moves) {
      drag.offset = pointer - pressed_at;
      view.suppose_corner_drag(drag);
      std::vector<editor::widget::Guide> guides;
      if (const auto lands = view.resized_rect(drag)) guides = editor::widget::resize_guides(view, block, *lands);
      paint_frame(view, drag, guides);   // draw_resize_frame into a recording
    }
  }  // drop the drawing before committing
  auto resized = scene.commit([&](editor::widget::Drawing& d) { d.resize_shape(drag); });
  return resized;
}

std::expected<void, doc::FoldError> pin_drag(editor::session::Scene& scene, doc::PinId pin,
                                             std::span<const doc::PinSlot> slots_passed,
                                             const PaintPinFrame& paint_pin_frame) {
  doc::PinSlot slot{};
  bool moves = false;
  {
    editor::widget::Drawing view = scene.drawing();
    for (const doc::PinSlot over : slots_passed) {
      slot = over;
      moves = view.suppose_pin_drag(pin, slot);
      paint_pin_frame(view, pin, slot, moves);   // say "taken" when it moves nothing
    }
  }  // drop the drawing before committing
  if (!moves) return {};   // the pin stays where it is: nothing to commit
  auto dropped = scene.commit([&](editor::widget::Drawing& d) { d.move_pin_snapped(pin, slot); });
  return dropped;
}

std::optional<editor::session::AddedWire> wire(editor::session::Scene& scene, doc::PinId from, doc::PinId to,
                                               std::span<const geom::Pos2> pointer_moves,
                                               const PaintWirePreview& paint_wire_preview,
                                               const SelectWire& select_wire) {
  {
    const editor::widget::Drawing view = scene.drawing();
    for (const geom::Pos2 pointer : pointer_moves) {
      const std::vector<geom::Pos2> way = editor::session::wire_tool_frame(view, from, pointer);
      paint_wire_preview(way);   // a polyline over the scene
    }
  }  // drop the drawing before committing
  auto joined = editor::session::add_wire(scene, from, to);   // a second pin
  auto slotted = editor::session::add_wire(
      scene, from, editor::session::FreeSlot{doc::BlockId{2}, doc::PinSlot{doc::PinSide::West, 1}});
  if (joined && *joined) select_wire((*joined)->route);
  (void)slotted;
  return joined ? *joined : std::nullopt;
}

void record(editor::session::Scene& scene, std::size_t& ops) {
  const paint::Theme theme = paint::Theme::stock();
  auto shaper = text::Shaper::create(0);   // face 0: Roboto
  if (!shaper) return;                     // a text::UnknownFace
  const geom::Vec2 origin{0.0f, 0.0f};     // the canvas's top left on the device; paint::View{} is (0, 0)
  const float scale = 1.0f;                // device pixels per world pixel; 1 unless given
  const geom::Vec2 pan{0.0f, 0.0f};        // in device pixels; (0, 0) unless given
  editor::widget::Drawing view = scene.drawing();

  paint::Recording<text::Shaper> recording(*shaper, theme.palette, paint::View{origin}, scale, pan);
  const editor::render::DrawContext<paint::Recording<text::Shaper>> ctx{theme, recording, 1.0f};
  view.refresh_text_extents(ctx);            // measure changed text boxes first
  editor::widget::draw_scene(view, ctx);     // or: record_scene(view, theme, *shaper, ...)
  for (const paint::DrawOp& op : recording.ops()) paint_op(op);
  if (const std::optional<geom::Rect> bounds = view.content_bounds(ctx)) fit_view(*bounds);
  ops = recording.ops().size();
}

void paint_text(const text::Shaper& shaper, const paint::WrappedTextOp& op, const PaintGlyph& paint_glyph) {
  const paint::Layout layout = shaper.layout(op.text, op.font, op.wrap);   // the op's size and wrap: device pixels
  for (const paint::Row& row : layout.rows) {
    const geom::Vec2 row_at{paint::row_left(op.anchor, op.rect.width(), row.width()), row.pos.y};
    for (const paint::Glyph& g : row.glyphs) {
      if (!g.glyph) continue;   // a filler: the glyph before it shows its character
      paint_glyph(*g.glyph, op.rect.min + row_at + geom::Vec2{g.x, g.y}, op.font.size, op.color);
    }
  }
}

std::map<doc::RouteId, std::vector<geom::Pos2>> wires_of(const editor::widget::Drawing& view,
                                                         const PaintWire& paint_wire) {
  std::map<doc::RouteId, std::vector<geom::Pos2>> wires;
  for (const doc::RouteId id : view.scope_route_ids()) {
    const editor::presentation::RouteGeometry* laid = view.presentation.route(id);
    if (laid == nullptr) continue;   // not laid: the scene draws nothing for it
    wires[id] = laid->points();      // world pixels, anchor to anchor
    paint_wire(editor::render::RenderedPath::of_points(wires[id]).joined(laid->crossings));
  }
  return wires;
}

std::string hit_at(editor::session::Scene& scene, geom::Pos2 world_point, const Context& ctx) {
  editor::widget::Drawing view = scene.drawing();
  const auto hit = editor::widget::resolve_at_pos(view, world_point, ctx);
  return hit ? editor::widget::debug_text(*hit) : "nothing";
}

void on_hit(editor::session::Scene& scene, geom::Pos2 world_point, const Context& ctx, const HitHandlers& handlers) {
  const auto& edit_title = handlers.edit_title;
  const auto& edit_type_label = handlers.edit_type_label;
  const auto& select_port = handlers.select_port;
  const auto& edit_pin = handlers.edit_pin;
  const auto& edit_wire_label = handlers.edit_wire_label;
  const auto& select_wire = handlers.select_wire;
  const auto& select_shape = handlers.select_shape;
  editor::widget::Drawing view = scene.drawing();
  const auto hit = editor::widget::resolve_at_pos(view, world_point, ctx);
  using editor::widget::HitTarget;
  if (hit) {
    std::visit(doc::Overloaded{
                   [&](const HitTarget::Title& t) { edit_title(t.shape); },   // ShapeId::rect(block) or ::area(area)
                   [&](const HitTarget::BlockType& t) { edit_type_label(t.block); },
                   [&](const HitTarget::PortBody& p) { select_port(p.pin); },
                   [&](const HitTarget::Pin& p) { edit_pin(p.anchor, p.part); },   // PinPart::Name, Type, Tag, Stub
                   [&](const HitTarget::RouteLabel& l) { edit_wire_label(l.route, l.label); },
                   [&](const HitTarget::Route& r) { select_wire(r.route); },
                   [&](const HitTarget::Shape& s) { select_shape(s.shape); },
               },
               hit->value);
  }
}

void press_route_tool(editor::session::Scene& scene, geom::Pos2 world_point, const Context& ctx,
                      const StartWire& start_wire) {
  editor::widget::Drawing view = scene.drawing();
  const auto hit = editor::widget::resolve_at_pos(view, world_point, ctx);
  using editor::widget::PinPart;
  const auto* on_pin = hit ? hit->as<editor::widget::HitTarget::Pin>() : nullptr;
  if (on_pin && (on_pin->part == PinPart::Stub || on_pin->part == PinPart::Tag))
    start_wire(on_pin->anchor);   // the wire's `from` (step 5)
  else if (const auto near = editor::widget::anchor_at_pos(view, world_point))
    start_wire(*near);            // within 13.5 px of a stub, under a name or a wire
}

bool cut_and_paste(editor::session::Scene& scene, store::DocumentNonce nonce, const PutOnClipboard& put_on_clipboard,
                   const ClipboardText& clipboard_text, const SelectShapes& select_shapes) {
  const editor::edit::Target selection[] = {doc::BlockId{4}};   // blocks, pins, texts, areas, images, routes
  std::optional<std::string> copied = editor::session::copy_selection(scene, selection).to_json();

  auto cut = editor::session::cut_selection(scene, selection, nonce);   // one commit
  // cut: expected<optional<Clipboard>, FoldError>; none while read-only
  if (cut && *cut) put_on_clipboard((*cut)->to_json());

  auto pasted = editor::session::paste_text(scene, clipboard_text(), doc::GridVec{2, 2}, nonce);
  if (!pasted) fmt::print("{}\n", pasted.error());   // not an envelope, or a fold refusal
  else select_shapes(*pasted);                       // the roots it landed
  (void)copied;
  return pasted.has_value();
}

bool delete_some(editor::session::Scene& scene) {
  const editor::shape::ShapeId selected[] = {editor::shape::ShapeId::rect(doc::BlockId{4}),
                                             editor::shape::ShapeId::text(doc::TextId{1})};
  auto deleted = scene.commit([&](editor::widget::Drawing& d) {
    d.remove(editor::widget::DeleteRequest::Shapes{{std::begin(selected), std::end(selected)}});
  });
  auto unwired = scene.commit([&](editor::widget::Drawing& d) {
    d.remove(editor::widget::DeleteRequest::Route{doc::RouteId{7}});   // one wire
  });
  return deleted.has_value() && unwired.has_value();
}

// The shape a click on its body selects, whatever text of it lies there.
std::optional<editor::shape::ShapeId> body_of(const editor::widget::Drawing& view, const editor::widget::HitTarget& hit) {
  using editor::widget::HitTarget;
  using editor::widget::PinPart;
  using editor::shape::ShapeId;
  if (const auto* s = hit.as<HitTarget::Shape>()) return s->shape;
  if (const auto* t = hit.as<HitTarget::Title>()) return t->shape;
  if (const auto* t = hit.as<HitTarget::BlockType>()) return ShapeId::rect(t->block);
  if (const auto* p = hit.as<HitTarget::PortBody>()) return ShapeId::port(p->pin);
  if (const auto* p = hit.as<HitTarget::Pin>()) {
    const doc::Pin* pin = view.read().doc.pin(p->anchor);
    if (pin == nullptr) return std::nullopt;
    if (pin->owner == view.scope_key()) return ShapeId::port(p->anchor);   // a port of this scope
    if (p->part == PinPart::Name || p->part == PinPart::Type) return ShapeId::rect(pin->owner);
  }
  return std::nullopt;   // a wire, a wire label, a pin's tag or stub
}

bool rename_and_edit(editor::session::Scene& scene) {
  auto renamed = editor::session::rename_title(scene, doc::BlockId{2}, "lowpass");
  auto pin_named = editor::session::rename_pin(scene, doc::PinId{3}, "cutoff");   // its body widened to fit

  auto edited = editor::session::run_edit(scene, "edit_text",
      [&](doc::DocView view, doc::CommitBuilder& builder) {
        editor::edit::edit_text(view.doc, doc::TextId{1}, "new words", builder);
      });
  return renamed.has_value() && pin_named.has_value() && edited.has_value();
}

void install_log() {
  class Log final : public trace::Subscriber {
   public:
    bool enabled(trace::Level level, std::string_view) const override { return level >= trace::Level::Warn; }
    void on_event(const trace::Event& e) override { show(e.level, e.target, e.message); }
    void on_enter(const trace::SpanInfo&) override {}
    void on_exit(const trace::SpanInfo&) override {}
  };
  Log warnings;
  trace::set_global_subscriber(&warnings);   // or trace::ScopedSubscriber on(warnings); for one thread
  trace::set_global_subscriber(nullptr);
}

std::size_t undo_once(editor::session::Scene& scene) {
  std::vector<doc::Document> undo{scene.document};
  std::vector<doc::Document> redo;
  // after each successful commit:
  undo.push_back(scene.document);
  // undo:
  redo.push_back(undo.back()); undo.pop_back();
  scene.document = undo.back();
  return redo.size();
}

bool settle(editor::session::Scene& scene) {
  auto settled = editor::widget::settle_corners(scene.document);
  if (settled) scene.document = std::move(*settled);   // an undoable step, as in step 11
  return settled.has_value();
}

bool save(editor::session::Scene& scene, const std::string& path, const WriteFile& write_file) {
  scene.drawing();   // brings scene.index up to the document
  const std::vector<editor::edit::Target> everything = editor::edit::root_targets(scene.index);
  const std::optional<std::string> saved = editor::session::copy_selection(scene, everything).to_json();
  if (saved) write_file(path, *saved);   // none when an SVG picture is not UTF-8
  return saved.has_value();
}

void load(const std::string& path, const ReadFile& read_file, std::optional<editor::session::Scene>& out) {
  auto fresh = editor::session::Scene::make({});   // the empty document, at the root
  if (!fresh) return;
  const store::DocumentNonce nonce = store::DocumentNonce::mint();
  auto landed = editor::session::paste_text(*fresh, read_file(path), doc::GridVec{0, 0}, nonce);
  if (!landed) {                         // not an envelope, or a fold refusal
    fmt::print("{}\n", landed.error());
    return;
  }
  editor::session::Scene scene = std::move(*fresh);
  out.emplace(std::move(scene));
}

bool picture_in_code(editor::session::Scene& scene, doc::BlockId block, std::string_view svg_text) {
  std::optional<doc::ImageId> image;
  bool iconed = false;
  auto pictured = scene.commit([&](editor::widget::Drawing& d) {
    const doc::Asset picture = doc::Asset::svg(doc::SharedBytes::copy_of(svg_text));
    image = d.add_image(picture, editor::edit::Placement::Dragged{geom::Rect{{0, 240}, {90, 300}}});
    iconed = d.set_icon(block, picture);   // the same picture, filed once
  });
  return pictured.has_value() && image.has_value() && iconed;
}

void build_in_code(std::optional<editor::session::Scene>& out) {
  auto made = editor::session::Scene::make({});   // the empty document, at the root
  if (!made) return;
  editor::session::Scene scene = std::move(*made);
  using editor::widget::NewPin;
  constexpr doc::PinSide WEST = doc::PinSide::West;
  constexpr doc::PinSide EAST = doc::PinSide::East;

  // At the root: a source wired to a filter, which holds a block of its own.
  std::optional<doc::BlockId> source, filter;
  std::optional<doc::PinId> out_pin, in_pin, y_pin;
  std::optional<doc::TextId> note;
  auto top = scene.commit([&](editor::widget::Drawing& d) {
    source = d.add_block({0, 0}, {90, 60});       // world pixels: 6 x 4 cells, slot 0 a side
    filter = d.add_block({240, 0}, {360, 105});   // 8 x 7 cells: slots 0 and 1
    if (!source || !filter) return;
    out_pin = d.add_pin(NewPin{.block = *source, .slot = {EAST, 0}, .name = "out", .dir = doc::PinDir::Output});
    in_pin = d.add_pin(NewPin{.block = *filter, .slot = {WEST, 0}, .name = "in", .dir = doc::PinDir::Input,
                              .tag = "J1"});
    y_pin = d.add_pin(NewPin{.block = *filter, .slot = {EAST, 1}, .name = "y", .dir = doc::PinDir::Output});
    d.add_area({-30, -45}, {420, 150});           // titled "Untitled"
    note = d.add_text_box({0, 180});              // empty until its text is set
  });
  if (!top || !out_pin || !in_pin || !y_pin || !note) return;
  auto wired = editor::session::add_wire(scene, *out_pin, *in_pin);
  auto named = editor::session::rename_title(scene, *filter, "filter");
  auto noted = editor::session::run_edit(scene, "edit_text", [&](doc::DocView view, doc::CommitBuilder& builder) {
    editor::edit::edit_text(view.doc, *note, "a filtered source", builder);
  });
  if (!wired || !*wired || !named || !noted) return;

  // Inside the filter its pins are the scope's ports: wire them to a block.
  scene.scopes.push(*filter);
  std::optional<doc::PinId> a_pin, b_pin;
  auto inner = scene.commit([&](editor::widget::Drawing& d) {
    const auto stage = d.add_block({390, 0}, {510, 60});   // between the ports' bodies
    if (!stage) return;
    a_pin = d.add_pin(NewPin{.block = *stage, .slot = {WEST, 0}, .name = "a", .dir = doc::PinDir::Input});
    b_pin = d.add_pin(NewPin{.block = *stage, .slot = {EAST, 0}, .name = "b", .dir = doc::PinDir::Output});
  });
  if (!inner || !a_pin || !b_pin) return;
  auto into = editor::session::add_wire(scene, *in_pin, *a_pin);    // from the port "in"
  auto onto = editor::session::add_wire(scene, *b_pin, *y_pin);     // to the port "y"
  scene.scopes.pop();
  if (!into || !*into || !onto || !*onto) return;
  out.emplace(std::move(scene));
}

}  // namespace example::guide
