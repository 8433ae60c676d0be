/*
 * Implements the two rename gestures. Each passes run_edit a closure that reads the scope's
 * document view and pushes its rename's op-codes into the gesture's builder.
 */
#include "editor/session/run_edit.h"

#include "editor/edit/create_pin.h"
#include "editor/edit/material_pin.h"

namespace quernel::editor::session {

std::expected<void, doc::FoldError> rename_title(Scene& scene, edit::TitleTarget target, std::string_view name) {
  return run_edit(scene, RENAME_TITLE, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::rename_title(view.doc, target, name, builder);
  });
}

std::expected<void, doc::FoldError> rename_pin(Scene& scene, doc::PinId pin, std::string_view name) {
  return run_edit(scene, RENAME_PIN, [&](doc::DocView view, doc::CommitBuilder& builder) {
    // When MaterialPin::of gives no proof, the closure pushes nothing, so the gesture authors
    // nothing and no rename is folded.
    if (const auto proof = edit::MaterialPin::of(view.doc, pin))
      edit::rename_pin(view.doc, *proof, name, edit::body_cells(name), builder);
  });
}

}  // namespace quernel::editor::session
