/*
 * Carries one gesture's edits from authoring to sealing. author runs a closure on read_view.
 * settle then either restages the prediction or, for FoldOnly, keeps a full fold in sealed_fold.
 * seal turns the op-codes into a commit and resets the gesture, and take_fold hands back the kept
 * fold only while it still matches.
 */
#include "editor/gesture/gesture.h"

#include <span>
#include <vector>

#include <fmt/format.h>

#include "doc/fold_error.h"
#include "doc/index_patch.h"
#include "editor/gesture/narrations.h"
#include "trace/trace.h"

namespace quernel::editor::gesture {

Gesture Gesture::idle(std::string_view verb, bool read_only) {
  Gesture g;
  g.title = edit::describe::Label::Automatic{verb};
  g.read_only = read_only;
  return g;
}

doc::DocView Gesture::read_view(doc::DocView base) const {
  // The stage is read only while its index was patched for its own document's stamp; otherwise the
  // base pair is used.
  if (stage && stage->index.stamp == stage->document.stamp()) return {stage->document, stage->index};
  return base;
}

bool Gesture::withhold(std::string_view edit) const {
  if (!read_only) return false;
  trace::event(trace::Level::Debug, EDIT_TARGET, "withheld: the session is read-only", {{"edit", edit}});
  return true;
}

void Gesture::settle(doc::DocView base, std::string_view edit, std::size_t before, Restage restage_as) {
  // No new op-codes since `before` means the edit declined, and the prediction stays as it was.
  if (builder.ops.size() <= before) {
    trace::event(trace::Level::Debug, EDIT_TARGET, "declined", {{"edit", edit}});
    return;
  }
  if (trace::enabled(trace::Level::Debug, EDIT_TARGET)) {
    const std::vector<std::string> lines = narrations(std::span(builder.ops).subspan(before));
    const std::string ops = debug_text(lines);
    trace::event(trace::Level::Debug, EDIT_TARGET, "authored", {{"edit", edit}, {"ops", ops}});
  }
  if (restage_as == Restage::Indexed) {
    restage(base);
  } else {
    // Nothing reads the prediction again: it goes before the fold, which
    // would otherwise hold two whole documents at once.
    stage.reset();
    sealed_fold.reset();
    if (std::optional<doc::Document> all = refold(base.doc))
      sealed_fold.emplace(Folded{std::move(*all), base.doc.stamp(), builder.ops.size()});
  }
}

void Gesture::restage(doc::DocView base) {
  sealed_fold.reset();
  std::span<const doc::OpCodes> ops(builder.ops);
  // The stage can be extended only when it came from this same base and holds no more op-codes
  // than the builder. For example, folded 5 with 8 ops extends by ops 5 to 7.
  const bool from_base = stage && stage->base == base.doc.stamp() && stage->folded <= ops.size();
  if (from_base) {
    const std::span<const doc::OpCodes> more = ops.subspan(stage->folded);
    // When the extension is refused, control falls through to a full refold onto the base.
    if (std::optional<doc::Document> extended = stage->document.try_extend(more, stage->deleted_a_pin)) {
      doc::patch_index(stage->index, stage->document, *extended, more);
      stage->document = std::move(*extended);
      stage->folded = ops.size();
      return;
    }
  }
  std::optional<doc::Document> folded = refold(base.doc);
  if (!folded) return;
  ops = builder.ops;  // lent to the fold and handed back
  // After a refused extension, the old stage is patched forward to the full fold with the op-codes
  // it lacked.
  if (from_base) {
    doc::patch_index(stage->index, stage->document, *folded, ops.subspan(stage->folded));
    stage->document = std::move(*folded);
  } else {
    doc::DocIndex index = base.index;
    doc::patch_index(index, base.doc, *folded, ops);
    // Without a usable stage, the base index is copied and patched with every op-code.
    stage.emplace(Staged{std::move(index), std::move(*folded), base.doc.stamp(), 0});
  }
  stage->folded = ops.size();
  stage->deleted_a_pin = doc::deletes_pin(ops);
}

std::optional<doc::Document> Gesture::refold(const doc::Document& base) {
  // The base plus everything. The op-codes are lent to the commit, not
  // copied.
  doc::Commit all{"", std::move(builder.ops)};
  auto folded = base.try_apply(all);
  // The op-codes go back to the builder before the result is checked, so a refusal loses none.
  builder.ops = std::move(all.ops);
  if (!folded) {
    if (trace::enabled(trace::Level::Error, TARGET)) {
      const std::string message =
          fmt::format("the gesture's own prediction was refused: {}", doc::display_text(folded.error()));
      trace::event(trace::Level::Error, TARGET, message);
    }
    return std::nullopt;
  }
  return std::move(*folded);
}

std::optional<doc::Commit> Gesture::seal(std::string label) {
  // The whole gesture is moved out and this one left idle, keeping read_only, before the builder
  // is sealed.
  Gesture taken = std::exchange(*this, idle(edit::describe::IDLE, read_only));
  std::optional<doc::Commit> commit = std::move(taken.builder).seal();
  if (!commit) return std::nullopt;
  return std::move(*commit).relabelled(std::move(label));
}

std::optional<doc::Document> Gesture::take_fold(const doc::Document& base) {
  std::optional<Folded> kept = std::exchange(sealed_fold, std::nullopt);
  // A fold from another base or with a different op count is dropped, and sealed_fold is empty
  // afterwards either way.
  if (!kept || kept->base != base.stamp() || kept->ops != builder.ops.size()) return std::nullopt;
  return std::move(kept->document);
}

}  // namespace quernel::editor::gesture
