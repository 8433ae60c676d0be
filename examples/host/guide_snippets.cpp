// The calls docs/host-guide.md shows that the scripted session in main.cpp
// does not make, compiled with the example so the guide cannot name a call
// the package lacks. Nothing here runs.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "doc/commit.h"
#include "doc/document.h"
#include "editor/content_path.h"
#include "editor/edit/naming.h"
#include "editor/gesture/narrations.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/run_edit.h"
#include "editor/session/scene.h"
#include "editor/widget/align_guides.h"
#include "editor/widget/align_snap.h"
#include "editor/widget/drawing.h"
#include "editor/widget/scene.h"
#include "editor/widget/settle_corners.h"
#include "paint/font.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "text/shaper.h"
#include "trace/subscriber.h"

namespace example::guide {

using namespace quernel;

// Step 2: entering a block and naming the path.
std::string enter(editor::session::Scene& scene, doc::BlockId block) {
  scene.scopes.push(block);
  const std::vector<doc::BlockId> ids(scene.scopes.ids().begin(), scene.scopes.ids().end());
  const std::string path = editor::content_path::to_string(scene.document, ids);
  scene.scopes.pop();
  return path;
}

// Step 4: a snapped drag preview, then its commit.
bool snapped_drag(editor::session::Scene& scene, editor::shape::ShapeId block, geom::Vec2 pointer_offset) {
  geom::Vec2 offset = pointer_offset;
  {
    editor::widget::Drawing view = scene.drawing();
    const editor::shape::ShapeId ids[] = {block};
    offset = editor::widget::snap_drag_offset(view, ids, offset);
    const editor::widget::Move moves[] = {{block, offset}};
    view.suppose_drag(moves);
    const auto guides = editor::widget::shape_drag_guides(view, ids, offset);
    (void)guides;
  }
  return scene.commit([&](editor::widget::Drawing& d) { d.move_shape(block, offset); }).has_value();
}

// Step 5: a recording at a zoom and pan, and the face its text is measured in.
std::size_t record(editor::session::Scene& scene, const text::Shaper& shaper, float scale, geom::Vec2 pan) {
  const paint::Theme theme = paint::Theme::stock();
  editor::widget::Drawing view = scene.drawing();
  const auto recording = editor::widget::record_scene(view, theme, shaper, paint::View{{0, 0}}, scale, pan);
  const auto face = paint::font::face(shaper.face_index());
  return recording.ops().size() + (face ? face->size() : 0);
}

// Step 7: a cut, its text, and a paste of it.
bool cut_and_paste(editor::session::Scene& scene, store::DocumentNonce nonce) {
  const editor::edit::Target selection[] = {doc::BlockId{4}};
  auto cut = editor::session::cut_selection(scene, selection, nonce);
  if (!cut || !*cut) return false;
  const std::optional<std::string> text = (*cut)->to_json();
  if (!text) return false;
  auto pasted = editor::session::paste_text(scene, *text, doc::GridVec{2, 2}, nonce);
  if (!pasted) fmt::print("{}\n", pasted.error());
  return pasted.has_value();
}

// Step 8: an edit of editor/edit run as a gesture.
bool edit_text(editor::session::Scene& scene) {
  auto edited = editor::session::run_edit(scene, "edit_text", [&](doc::DocView view, doc::CommitBuilder& builder) {
    editor::edit::edit_text(view.doc, doc::TextId{1}, "new words", builder);
  });
  return edited.has_value();
}

// Step 9: a subscriber of the warnings, for this thread.
class Log final : public trace::Subscriber {
 public:
  bool enabled(trace::Level level, std::string_view) const override { return level >= trace::Level::Warn; }
  void on_event(const trace::Event& e) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(e.target.size()), e.target.data(),
                 static_cast<int>(e.message.size()), e.message.data());
  }
  void on_enter(const trace::SpanInfo&) override {}
  void on_exit(const trace::SpanInfo&) override {}
};

bool with_log(editor::session::Scene& scene) {
  Log log;
  const trace::ScopedSubscriber on(log);
  return edit_text(scene);
}

// Step 10: undo and redo over document values, and the last commit narrated.
std::vector<std::string> undo(editor::session::Scene& scene, std::vector<doc::Document>& undo_list,
                              std::vector<doc::Document>& redo_list) {
  const std::vector<std::string> lines = editor::gesture::narrations(scene.last_ops);
  if (undo_list.size() > 1) {
    redo_list.push_back(undo_list.back());
    undo_list.pop_back();
    scene.document = undo_list.back();
  }
  return lines;
}

// Step 12: a document's wires settled on their corners, as one step of the
// history.
bool settle(editor::session::Scene& scene, std::vector<doc::Document>& undo_list) {
  auto settled = editor::widget::settle_corners(scene.document);
  if (!settled) return false;
  scene.document = std::move(*settled);
  undo_list.push_back(scene.document);
  return true;
}

}  // namespace example::guide
