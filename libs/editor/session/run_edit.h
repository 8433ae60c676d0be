#pragma once
// Running one edit of editor/edit as a whole gesture of the session, for
// the edits no drawing call forwards (renames, text edits, the clipboard):
// the edit reads the scope's view and pushes op-codes, the gesture seals
// them with its worded label and its wire-riding step, and the session
// folds the commit.

#include <concepts>
#include <expected>
#include <string_view>
#include <utility>

#include "doc/commit.h"
#include "doc/doc_index.h"
#include "doc/fold_error.h"
#include "editor/edit/naming.h"
#include "editor/session/scene.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::session {

// The names these gestures' edits carry in their events.
inline constexpr std::string_view RENAME_TITLE = "rename_title";

// Authors the edit under `name` through a gesture of its own and folds it
// (Scene::commit): withheld while the session is read-only, "declined"
// when it pushes nothing. The fold's refusal, the document then unchanged.
template <std::invocable<doc::DocView, doc::CommitBuilder&> Edit>
[[nodiscard]] std::expected<void, doc::FoldError> run_edit(Scene& scene, std::string_view name, Edit&& edit) {
  return scene.commit([&](widget::Drawing& drawing) {
    drawing.gesture.author({drawing.document, drawing.index}, name, std::forward<Edit>(edit));
  });
}

// A block's or an area's title renamed (edit::rename_title).
[[nodiscard]] std::expected<void, doc::FoldError> rename_title(Scene& scene, edit::TitleTarget target,
                                                               std::string_view name);

// A pin renamed (edit::rename_pin), its body widened as a new pin of that
// name gets it (`edit::body_cells`): nothing where the pin is absent or its
// block locked (no `edit::MaterialPin`).
inline constexpr std::string_view RENAME_PIN = "rename_pin";
[[nodiscard]] std::expected<void, doc::FoldError> rename_pin(Scene& scene, doc::PinId pin, std::string_view name);

}  // namespace quernel::editor::session
