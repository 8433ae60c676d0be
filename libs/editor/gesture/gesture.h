#pragma once
// One user action in progress: the op-codes it has authored through the
// edits, the document they predict, the ids it has minted, and the commit
// it seals into at the end. A gesture never changes a document; the session
// that owns it folds the sealed commit.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "doc/allocator.h"
#include "doc/commit.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/edit/describe.h"

namespace quernel::editor::gesture {

// What the op-codes authored so far make of the base document.
struct Staged {
  doc::DocIndex index;
  doc::Document document;
  // The base it was folded from and how many op-codes it holds, so that
  // the next prediction from the same base folds only the op-codes
  // authored since into it and patches this index with them, rather than
  // folding everything again and building one.
  doc::DocStamp base{};
  std::size_t folded = 0;
  // Whether those op-codes delete a pin (doc::Document::try_extend).
  bool deleted_a_pin = false;
};

// The target of the event a refused prediction emits.
inline constexpr std::string_view TARGET = "quernel_editor::gesture";
// The target of the events of each authored, declined or withheld edit.
inline constexpr std::string_view EDIT_TARGET = "edit";

struct Gesture {
  // The prediction: the base document with every op-code of `builder`
  // folded in, and its index. None until a fold of them succeeded.
  std::optional<Staged> stage{};
  // The op-codes in authoring order; the label stays empty until sealing.
  doc::CommitBuilder builder{};
  // The label the commit's text is worded from when it is sealed.
  edit::describe::Label title{edit::describe::Label::Automatic{edit::describe::IDLE}};
  // The gesture's own high-water marks, so that ids minted within one
  // gesture never repeat.
  doc::Allocator allocator{};
  // While set, no edit runs.
  bool read_only = false;
  // The fold of every op-code onto the base that a `FoldOnly` edit made,
  // with the base's stamp and how many op-codes it holds: the very document
  // the sealed commit folds into, so the session need not fold it again.
  struct Folded {
    doc::Document document;
    doc::DocStamp base{};
    std::size_t ops = 0;
  };
  std::optional<Folded> sealed_fold{};

  // A gesture holding nothing, titled with the verb (static text).
  static Gesture idle(std::string_view verb, bool read_only);

  // What edits and queries read: the prediction while its index was built
  // for its own document, else the base pair.
  doc::DocView read_view(doc::DocView base) const;

  // What an authored edit does with the prediction: rebuild it with its
  // index, or (`FoldOnly`, for the last edit before the gesture is sealed,
  // which drops the prediction unread) drop it and only fold the op-codes,
  // so that a refusal is reported all the same and the fold is kept in
  // `sealed_fold` for the seal.
  enum class Restage : std::uint8_t { Indexed, FoldOnly };

  // Runs one edit: the closure reads the read view and pushes onto
  // `builder`. Withheld (not run) while read-only; "declined" when it
  // pushed nothing; otherwise "authored" and the prediction is rebuilt.
  template <std::invocable<doc::DocView, doc::CommitBuilder&> Edit>
  void author(doc::DocView base, std::string_view edit, Edit&& closure, Restage restage_as = Restage::Indexed) {
    if (withhold(edit)) return;
    const std::size_t before = builder.ops.size();
    std::invoke(std::forward<Edit>(closure), read_view(base), builder);
    settle(base, edit, before, restage_as);
  }

  // Folds every op-code so far onto the base document as the new
  // prediction. A refused fold is reported and the old prediction stays.
  // Where it can, the last prediction from the same base is extended by
  // the op-codes it lacks, which gives the very document that fold would
  // (doc::Document::try_extend) at the cost of the new op-codes: one edit
  // after another in one gesture costs each edit's own op-codes, not all
  // authored so far. Its index is the last prediction's (or the base's)
  // patched with the op-codes that prediction lacks: equal to one built
  // afresh.
  void restage(doc::DocView base);

  // The fold of every op-code so far onto the base document; none, with the
  // refusal reported, when it does not fold. The prediction and the
  // op-codes are left as they were.
  std::optional<doc::Document> refold(const doc::Document& base);

  // The commit of everything authored, under the label; none when nothing
  // was. Either way the gesture is left idle ("Idle"), its read-only flag
  // kept.
  std::optional<doc::Commit> seal(std::string label);

  // The kept fold when it holds every op-code authored on this very base,
  // taken out of the gesture; none otherwise.
  std::optional<doc::Document> take_fold(const doc::Document& base);

  // A fresh id of the kind: one past the higher of the gesture's mark and
  // the mark of the prediction's document (even a stale prediction) or,
  // without one, of the base document. The mark stays raised whether or
  // not the id is used. None when the mark is at the top of its range,
  // where the next number would wrap to 0, the root.
  template <doc::EntityKind K>
  std::optional<doc::Id<K>> mint(const doc::Document& base) {
    allocator.raise_to(stage ? stage->document.ids() : base.ids());
    std::uint32_t& mark = allocator.mark<K>();
    if (mark == std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    ++mark;
    return doc::Id<K>{mark};
  }

 private:
  // Emits "withheld" and answers true while read-only.
  bool withhold(std::string_view edit) const;
  // Reports the op-codes pushed from `before` on and restages when any.
  void settle(doc::DocView base, std::string_view edit, std::size_t before, Restage restage_as);
};

}  // namespace quernel::editor::gesture
