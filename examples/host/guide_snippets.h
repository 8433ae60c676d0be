#pragma once
// The snippets of docs/host-guide.md, each wrapped in a function that takes
// what the snippet takes from the host: its variables, and the host's own
// code it calls (painting, selecting, the system clipboard) as callables.
// The session's tests run some of them.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"
#include "doc/fold_error.h"
#include "doc/id.h"
#include "editor/edit/clipboard_paste_root.h"
#include "editor/render/draw_context.h"
#include "editor/render/resize_mode.h"
#include "editor/session/new_wire.h"
#include "editor/session/scene.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/align/align_guides.h"
#include "editor/widget/drawing.h"
#include "editor/widget/hit/hit_target.h"
#include "editor/widget/hit/hit_target.h"
#include "geom/pos2.h"
#include "geom/rect.h"
#include "paint/draw_op.h"
#include "paint/recording.h"
#include "store/document_nonce.h"
#include "text/shaper.h"

namespace example::guide {

namespace q = quernel;
using Context = q::editor::render::DrawContext<q::paint::Recording<q::text::Shaper>>;

// Step 1: the document text opened into a session, handed to `out`.
void open(std::string_view text, std::optional<q::editor::session::Scene>& out);

// Step 2: the breadcrumb of block b2 of the current scope.
std::string enter_and_name(q::editor::session::Scene& scene);

// Step 2, what a scope holds: the host's listing of each kind, called
// for every block, pin, port, wire, area, text box and image of the
// current scope.
struct ScopeLists {
  std::function<void(q::doc::BlockId, const std::string&, q::geom::Rect)> block;
  std::function<void(q::doc::PinId, std::string_view, q::doc::PinSlot, std::optional<q::geom::Pos2>)> pin;
  std::function<void(q::doc::PinId, std::string_view, q::geom::Rect)> port;
  std::function<void(q::doc::RouteId, q::doc::PinId, q::doc::PinId, std::string_view)> wire;
  std::function<void(q::doc::AreaId, std::string_view, q::geom::Rect)> area;
  std::function<void(q::doc::TextId, std::string_view, q::geom::Rect)> text;
  std::function<void(q::doc::ImageId, q::geom::Rect)> image;
};
void list_scope(q::editor::session::Scene& scene, const ScopeLists& lists);

// Step 2, what a document holds: its counts printed, every block's record
// handed to `list_record`; the record of pin p3, or null.
using ListRecord = std::function<void(q::doc::BlockId, q::doc::BlockId, std::string_view)>;
const q::doc::Pin* list_document(const q::editor::session::Scene& scene, const ListRecord& list_record);

// Step 7: the shape whose body a hit lies on, its texts counting as its
// body; none for a wire, a wire label, a pin's tag or stub.
std::optional<q::editor::shape::ShapeId> body_of(const q::editor::widget::Drawing& view,
                                                 const q::editor::widget::HitTarget& hit);

// Step 3: block b2 moved by (45, 30) px as one commit.
bool move_block(q::editor::session::Scene& scene);

// Step 4: a drag of `block` through the pointer's moves, each frame handed
// to `paint_frame` with whether its release lands the block, then its
// commit unless the last frame's would move nothing.
using PaintFrame = std::function<void(q::editor::widget::Drawing&, std::span<const q::editor::widget::Move>,
                                      std::span<const q::editor::widget::Guide>, bool)>;
std::expected<void, q::doc::FoldError> drag(q::editor::session::Scene& scene, q::editor::shape::ShapeId block,
                                            q::geom::Pos2 pressed_at, std::span<const q::geom::Pos2> pointer_moves,
                                            const PaintFrame& paint_frame);

// Step 4, resizing: the bottom right corner of `block` dragged through the
// pointer's moves, each frame handed to `paint_frame`, then its commit.
using PaintResizeFrame = std::function<void(q::editor::widget::Drawing&, const q::editor::widget::CornerDrag&,
                                            std::span<const q::editor::widget::Guide>)>;
std::expected<void, q::doc::FoldError> resize(q::editor::session::Scene& scene, q::editor::shape::ShapeId block,
                                              q::geom::Pos2 pressed_at, std::span<const q::geom::Pos2> pointer_moves,
                                              const PaintResizeFrame& paint_frame);

// Step 4, dragging a pin: `pin` dragged over the slots the pointer passes,
// each frame handed to `paint_pin_frame` with whether its release moves the
// pin, then its commit unless the last frame's would move nothing.
using PaintPinFrame = std::function<void(q::editor::widget::Drawing&, q::doc::PinId, q::doc::PinSlot, bool)>;
std::expected<void, q::doc::FoldError> pin_drag(q::editor::session::Scene& scene, q::doc::PinId pin,
                                                std::span<const q::doc::PinSlot> slots_passed,
                                                const PaintPinFrame& paint_pin_frame);

// Step 5: the route tool's frames from `from`, then wires to the pin `to`
// (handed to `select_wire`) and to slot 1 on the West side of block b2.
using PaintWirePreview = std::function<void(const std::vector<q::geom::Pos2>&)>;
using SelectWire = std::function<void(q::doc::RouteId)>;
std::optional<q::editor::session::AddedWire> wire(q::editor::session::Scene& scene, q::doc::PinId from,
                                                  q::doc::PinId to, std::span<const q::geom::Pos2> pointer_moves,
                                                  const PaintWirePreview& paint_wire_preview,
                                                  const SelectWire& select_wire);

// Step 6: the scene recorded and fitted; the number of ops in `ops`.
void record(q::editor::session::Scene& scene, std::size_t& ops);

// Step 6, painting text: the glyphs of a wrapped text op, each handed to
// `paint_glyph` with its device position, size and colour.
using PaintGlyph = std::function<void(std::uint16_t, q::geom::Pos2, float, std::uint32_t)>;
void paint_text(const q::text::Shaper& shaper, const q::paint::WrappedTextOp& op, const PaintGlyph& paint_glyph);

// Step 6, the wires a drawing holds: each wire's points by id, its drawn
// polyline (world pixels) handed to `paint_wire`.
using PaintWire = std::function<void(const std::vector<q::geom::Pos2>&)>;
std::map<q::doc::RouteId, std::vector<q::geom::Pos2>> wires_of(const q::editor::widget::Drawing& view,
                                                                const PaintWire& paint_wire);

// Step 7: what lies at a world point.
std::string hit_at(q::editor::session::Scene& scene, q::geom::Pos2 world_point, const Context& ctx);

// Step 7, a typed visit: what lies at a world point handed to the host's
// handler of its kind.
struct HitHandlers {
  std::function<void(q::editor::shape::ShapeId)> edit_title;
  std::function<void(q::doc::BlockId)> edit_type_label;
  std::function<void(q::doc::PinId)> select_port;
  std::function<void(q::doc::PinId, q::editor::widget::PinPart)> edit_pin;
  std::function<void(q::doc::RouteId, q::doc::RouteLabelId)> edit_wire_label;
  std::function<void(q::doc::RouteId)> select_wire;
  std::function<void(q::editor::shape::ShapeId)> select_shape;
};
void on_hit(q::editor::session::Scene& scene, q::geom::Pos2 world_point, const Context& ctx,
            const HitHandlers& handlers);

// Step 7, starting a wire: a press at a world point with the route tool,
// handed to `start_wire` when it is on a pin's stub or tag, or near the end
// of a stub.
using StartWire = std::function<void(q::doc::PinId)>;
void press_route_tool(q::editor::session::Scene& scene, q::geom::Pos2 world_point, const Context& ctx,
                      const StartWire& start_wire);

// Step 8: block b4 copied, cut (its envelope handed to `put_on_clipboard`)
// and `clipboard_text()` pasted two cells down and right, the roots it
// landed handed to `select_shapes`; whether the paste landed.
using PutOnClipboard = std::function<void(std::optional<std::string>)>;
using ClipboardText = std::function<std::string()>;
using SelectShapes = std::function<void(std::span<const q::editor::edit::PasteRoot>)>;
bool cut_and_paste(q::editor::session::Scene& scene, q::store::DocumentNonce nonce,
                   const PutOnClipboard& put_on_clipboard, const ClipboardText& clipboard_text,
                   const SelectShapes& select_shapes);

// Step 8, deleting: block b4 and text box t1 deleted as one commit, then
// wire r7 as another; whether both folded.
bool delete_some(q::editor::session::Scene& scene);

// Step 9: block b2 renamed and text box t1 edited.
bool rename_and_edit(q::editor::session::Scene& scene);

// Step 10: a subscriber of the warnings installed, then removed.
void install_log();

// Step 11: a history kept over one commit, which is then undone; the
// documents left to redo.
std::size_t undo_once(q::editor::session::Scene& scene);

// Step 13: the document's wires settled on their corners.
bool settle(q::editor::session::Scene& scene);

// Step 14: everything the document holds written as envelope text to
// `write_file` under `path`; whether it wrote.
using WriteFile = std::function<void(const std::string&, const std::string&)>;
bool save(q::editor::session::Scene& scene, const std::string& path, const WriteFile& write_file);

// Step 14: the text `read_file` gives for `path` pasted into a fresh
// session, handed to `out`.
using ReadFile = std::function<std::string(const std::string&)>;
void load(const std::string& path, const ReadFile& read_file, std::optional<q::editor::session::Scene>& out);

// Step 16, a picture: an image of the SVG text boxed at (0, 240)-(90, 300)
// px, and the same picture as the block's icon, in one commit.
bool picture_in_code(q::editor::session::Scene& scene, q::doc::BlockId block, std::string_view svg_text);

// Step 16: a small nested document built in code, handed to `out`.
void build_in_code(std::optional<q::editor::session::Scene>& out);

}  // namespace example::guide
