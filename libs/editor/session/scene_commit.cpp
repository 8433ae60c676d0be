// The end of the session's commit cycle: the gesture sealed with its rider
// step and its commit folded, or refused without harm.

#include <string>
#include <utility>

#include <fmt/format.h>

#include "doc/index_patch.h"
#include "editor/session/gesture_seal.h"
#include "editor/session/scene.h"
#include "editor/widget/solve/frame_base.h"
#include "trace/trace.h"

namespace quernel::editor::session {

std::expected<void, doc::FoldError> Scene::seal_and_fold() {
  std::optional<gesture::Sealed> sealed = gesture::seal(document, index, scopes, presentation, gesture);
  if (!sealed) {
    last_ops.clear();
    return {};
  }
  // The rider's step folded these very op-codes on this document already.
  auto next = sealed->folded ? std::expected<doc::Document, doc::FoldError>(std::move(*sealed->folded))
                             : document.try_apply(sealed->commit);
  if (!next) {
    // A commit the session cannot fold (an oversized asset a host built,
    // say) leaves the document as it was; the host hears of it.
    last_ops.clear();
    if (trace::enabled(trace::Level::Error, gesture::TARGET)) {
      const std::string message =
          fmt::format("the sealed gesture was refused: {}", doc::display_text(next.error()));
      trace::event(trace::Level::Error, gesture::TARGET, message);
    }
    return std::unexpected(std::move(next.error()));
  }
  last_ops = std::move(sealed->commit.ops);
  // The index follows the fold: only what the commit refiles changes.
  doc::patch_index(index, document, *next, last_ops);
  document = std::move(*next);
  // A commit that rewrote most of a big scope's wires: its base compares
  // them with the folded records now, not at the next drag.
  widget::compare_after_fold(presentation, document);
  return {};
}

}  // namespace quernel::editor::session
