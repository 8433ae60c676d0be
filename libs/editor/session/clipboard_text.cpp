/*
 * Provides the session's clipboard entry points. Copying reads the targets and what they take
 * along into a V2 envelope without authoring anything. Cutting runs edit::cut through run_edit and
 * returns the envelope the edit produced. Pasting parses envelope text, then authors edit::paste
 * inside one scene commit, so a failure comes back as a PasteFailure.
 */
#include "editor/session/clipboard_text.h"

#include <utility>

#include "doc/commit.h"
#include "editor/edit/clipboard_cut.h"
#include "editor/edit/clipboard_paste.h"
#include "editor/edit/clipboard_snapshot.h"
#include "editor/edit/scope.h"
#include "editor/session/run_edit.h"

namespace quernel::editor::session {

edit::Clipboard copy_selection(Scene& scene, std::span<const edit::Target> targets) {
  // Called only for its effect, before the view is taken, so that the index read next is current.
  scene.drawing();
  const doc::DocView view{scene.document, scene.index};
  return edit::Clipboard::V2{edit::Snapshot::of(view.doc, edit::Closure::of(view, targets)), edit::Origin::Copy{}};
}

std::expected<std::optional<edit::Clipboard>, doc::FoldError> cut_selection(Scene& scene,
                                                                              std::span<const edit::Target> targets,
                                                                              store::DocumentNonce nonce) {
  // Stays empty if run_edit never calls the body, which the header gives as the read-only case.
  std::optional<edit::Clipboard> clipboard;
  auto folded = run_edit(scene, CUT, [&](doc::DocView view, doc::CommitBuilder& builder) {
    clipboard = edit::cut(view, targets, nonce, builder);
  });
  if (!folded) return std::unexpected(std::move(folded.error()));
  return clipboard;
}

std::string display_text(const PasteFailure& failure) {
  // The variant has two alternatives, so past this check std::get cannot throw.
  if (const auto* fold = std::get_if<doc::FoldError>(&failure.why)) return display_text(*fold);
  std::string text = "the clipboard holds no diagram";
  const std::string& reason = std::get<PasteFailure::NotAnEnvelope>(failure.why).reason;
  if (!reason.empty()) text += ": " + reason;
  return text;
}

std::expected<std::vector<edit::PasteRoot>, PasteFailure> paste_text(Scene& scene, std::string_view text,
                                                                     doc::GridVec drop, store::DocumentNonce nonce) {
  auto read = edit::Clipboard::read_json(text);
  if (!read) return std::unexpected(PasteFailure{PasteFailure::NotAnEnvelope{std::move(read.error().reason)}});
  // Held in an optional so the paste body can release the snapshot midway.
  std::optional<edit::Clipboard> clipboard = std::move(*read);
  // The innermost open scope if there is one; otherwise the paste lands at the root.
  const auto scope = scene.scopes.last();
  const edit::Scope into = scope ? edit::Scope::of_block(*scope) : edit::Scope::root();
  std::vector<edit::PasteRoot> roots;
  auto folded = scene.commit([&](widget::Drawing& drawing) {
    gesture::Gesture& gesture = drawing.gesture;
    gesture.author({drawing.document, drawing.index}, PASTE, [&](doc::DocView view, doc::CommitBuilder& builder) {
      // Minted ids stand above the document's and the gesture's marks.
      gesture.allocator.raise_to(view.doc.ids());
      const edit::PasteRequest request{.scope = into, .drop = drop, .clipboard = *clipboard, .nonce = nonce};
      roots = edit::paste(view, request, &gesture.allocator, builder);
      // The op-codes hold their own records now: the snapshot goes before
      // the gesture folds them, which on a big paste is the peak.
      clipboard.reset();
    });
  });
  // On a refused fold, any roots gathered in the body are dropped with it.
  if (!folded) return std::unexpected(PasteFailure{std::move(folded.error())});
  return roots;
}

}  // namespace quernel::editor::session
