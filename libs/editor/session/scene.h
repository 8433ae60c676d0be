#pragma once
// The editing session: what a host keeps between gestures. It holds the
// current document with its index and presentation caches, the gesture,
// the scope path, the op-codes of the last commit and the read-only flag.
// The document is replaced, never changed in place.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fold_error.h"
#include "doc/op_codes.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::session {

struct Scene {
  // Rebuilt whenever the document's stamp differs from the one it records.
  doc::DocIndex index{};
  presentation::Presentation presentation{};
  gesture::Gesture gesture = gesture::Gesture::idle(edit::describe::EDIT, false);
  doc::Document document{};
  // From the root down; the last block is the current scope.
  BlockPath scopes{};
  // The op-codes of the last commit the session sealed.
  std::vector<doc::OpCodes> last_ops{};
  // The host's to set; copied into the gesture whenever it is reset.
  bool read_only = false;

  // A session over the empty document with the op-codes folded in as one
  // commit ("Built a scene"), at the root, not read-only. The fold's
  // refusal when the op-codes do not fold. (Spelled `new` elsewhere.)
  static std::expected<Scene, doc::FoldError> make(std::vector<doc::OpCodes> ops);

  // Folds the op-codes straight into the document ("Edited the scene");
  // the gesture, the caches and `last_ops` are left alone. On a refusal
  // the document stays as it was.
  std::expected<void, doc::FoldError> apply(std::vector<doc::OpCodes> ops);

  // A drawing over the session as it stands, for queries between
  // gestures: the index and the presentation are brought up to the read
  // document first (nothing to do while its stamp is unchanged), the
  // presentation for the current scope: its wires are laid and its pins'
  // accents taken when it is first drawn, each other scope's when that
  // one is. The gesture is left as it is.
  widget::Drawing drawing();

  // Seals the gesture as it stands under the label "Edit" (no rider step,
  // no worded label) and folds the commit, leaving `last_ops` alone. The
  // narrations of the gesture's op-codes, or the fold's refusal, in which
  // case the document stays (the gesture is emptied either way).
  std::expected<std::vector<std::string>, doc::FoldError> seal_narrated();

  // Runs the operation as one gesture: the gesture reset to an idle "Edit"
  // one, the caches refreshed, the operation run on a drawing of the scope,
  // the gesture sealed with its worded label and its wire-riding step, and
  // the commit folded. `last_ops` holds the commit's op-codes, the rider's
  // included, or nothing when the gesture authored nothing (the document
  // then keeps its stamp). The operation's value, or the refusal of the
  // sealed commit's fold: the document and its stamp then stay, `last_ops`
  // is emptied, the gesture is left idle and an ERROR event is emitted.
  template <class Operation>
  [[nodiscard]] auto commit(Operation&& operation) -> std::expected<std::invoke_result_t<Operation&&, widget::Drawing&>, doc::FoldError> {
    using Value = std::invoke_result_t<Operation&&, widget::Drawing&>;
    static_assert(!std::is_reference_v<Value>, "an operation answers a value");
    gesture = gesture::Gesture::idle(edit::describe::EDIT, read_only);
    if constexpr (std::is_void_v<Value>) {
      {
        widget::Drawing view = drawing();
        std::invoke(std::forward<Operation>(operation), view);
      }
      return seal_and_fold();
    } else {
      std::optional<Value> value;
      {
        widget::Drawing view = drawing();
        value.emplace(std::invoke(std::forward<Operation>(operation), view));
      }
      if (auto sealed = seal_and_fold(); !sealed) return std::unexpected(std::move(sealed.error()));
      return std::move(*value);
    }
  }

 private:
  // Seals the gesture with its rider step and folds the commit (the end of
  // `commit`).
  [[nodiscard]] std::expected<void, doc::FoldError> seal_and_fold();
};

}  // namespace quernel::editor::session
