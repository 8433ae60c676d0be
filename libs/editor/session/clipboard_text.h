#pragma once
// The clipboard as a host uses it: a selection copied or cut into an
// envelope, and envelope text pasted into the session's current scope as
// one gesture, minting fresh ids from the gesture's allocator and telling
// a move back into the same document by the document's nonce.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/display.h"
#include "doc/doc_index.h"
#include "doc/fold_error.h"
#include "doc/grid.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/clipboard_paste_root.h"
#include "editor/edit/delete.h"
#include "editor/session/scene.h"
#include "store/document_nonce.h"

namespace quernel::editor::session {

// The names these gestures' edits carry in their events.
inline constexpr std::string_view CUT = "cut";
inline constexpr std::string_view PASTE = "paste";

// A copy of the targets and everything deleting them would take along
// (nested blocks, pins, wires, labels, pictures), as a V2 envelope with
// origin Copy, read from the session's document (its index brought up to
// date first). Nothing is authored; pins of locked blocks are copied too.
edit::Clipboard copy_selection(Scene& scene, std::span<const edit::Target> targets);

// Cuts the targets as one gesture (edit::cut) and folds it; the envelope
// remembers `nonce`, the session document's, so that a paste back restores
// the entities under their ids. None, with nothing changed, while the
// session is read-only; the fold's refusal, the document then unchanged.
[[nodiscard]] std::expected<std::optional<edit::Clipboard>, doc::FoldError> cut_selection(
    Scene& scene, std::span<const edit::Target> targets, store::DocumentNonce nonce);

// Why a paste of text did not land.
struct [[nodiscard]] PasteFailure {
  // The text is not a clipboard envelope this build reads; the reader's
  // first reason (edit::EnvelopeRefusal).
  struct NotAnEnvelope {
    std::string reason;
    friend bool operator==(const NotAnEnvelope&, const NotAnEnvelope&) = default;
  };
  std::variant<NotAnEnvelope, doc::FoldError> why;
  friend bool operator==(const PasteFailure&, const PasteFailure&) = default;
};

// "the clipboard holds no diagram", followed by ": " and the reason where
// there is one ("the clipboard holds no diagram: expected value at line 1
// column 1"); or the fold's refusal.
std::string display_text(const PasteFailure& failure);

// Pastes envelope text into the session's current scope as one gesture
// (edit::paste), its roots shifted by `drop` cells, and folds it. Fresh
// ids come from the gesture's allocator; a cut pasted back into the
// document under `nonce` restores its ids. The roots landed (for the host
// to select), none when the session is read-only or nothing landed. What
// the paste left out is reported by a WARN event.
[[nodiscard]] std::expected<std::vector<edit::PasteRoot>, PasteFailure> paste_text(Scene& scene,
                                                                                   std::string_view text,
                                                                                   doc::GridVec drop,
                                                                                   store::DocumentNonce nonce);

}  // namespace quernel::editor::session
