#pragma once
// The immutable document value. Nothing changes a document in place: a
// commit folds into a new document (try_apply) whose unchanged records are
// shared with its source.

#include <expected>
#include <optional>
#include <span>
#include <string>

#include "doc/allocator.h"
#include "doc/commit.h"
#include "doc/content.h"
#include "doc/fold_error.h"
#include "doc/rev.h"

namespace quernel::doc {

class Document {
 public:
  // The empty document: version 3, untitled, no top, every map empty.
  Document();
  // Revision 0, a fresh stamp, each id mark at the largest id of its kind.
  // The content is kept as it is, dangling links included.
  explicit Document(Content content);

  Rev rev() const { return rev_; }
  DocStamp stamp() const { return stamp_; }
  // The highest id of each kind this document has ever seen.
  const Allocator& ids() const { return ids_; }
  const Content& content() const { return content_; }

  // The record under an id, or null.
  template <EntityKind K>
  const record_t<K>* get(Id<K> id) const {
    const auto* record = content_.records<K>().get(id);
    return record ? record->get() : nullptr;
  }
  const Block* block(BlockId id) const { return get(id); }
  const Pin* pin(PinId id) const { return get(id); }
  const Route* route(RouteId id) const { return get(id); }
  const RouteLabel* route_label(RouteLabelId id) const { return get(id); }
  const Text* text(TextId id) const { return get(id); }
  const Area* area(AreaId id) const { return get(id); }
  const Image* image(ImageId id) const { return get(id); }
  const Asset* asset(const AssetHash& hash) const { return content_.assets.get(hash); }

  // Every block as (id, record) in ascending id order.
  const RecordMap<BlockKind>& blocks() const { return content_.blocks; }

  // Folds the commit into a new document (revision + 1, a fresh stamp drawn
  // before anything is checked), or names the first fault. This document
  // and the commit are left as they are either way.
  [[nodiscard]] std::expected<Document, FoldError> try_apply(const Commit& commit) const;

  // This document, folded from a base by some commit C, with `more` folded
  // in as though its op-codes had closed C: the document the base folds C
  // and `more` into as one commit, revision included (a fresh stamp is
  // drawn), at the cost of `more` alone. None where that one fold could
  // answer otherwise: when `more` deletes anything (a record C touched
  // might lose what it names), when it makes a wire and C deleted a pin
  // (`c_deleted_a_pin`: no wire may end on one, even made again, in the
  // commit that deleted it), or when the fold refuses (the whole commit
  // then names the first fault). The caller then folds C and `more` from
  // the base.
  [[nodiscard]] std::optional<Document> try_extend(std::span<const OpCodes> more, bool c_deleted_a_pin) const;

  // By content alone; revision, stamp and id marks take no part.
  friend bool operator==(const Document& a, const Document& b) { return a.content_ == b.content_; }

 private:
  Document(Rev rev, DocStamp stamp, Allocator ids, Content content)
      : rev_(rev), stamp_(stamp), ids_(ids), content_(std::move(content)) {}

  // The op-codes folded into a copy of this document under the revision.
  std::expected<Document, FoldError> folded(Rev rev, std::span<const OpCodes> ops) const;

  Rev rev_;
  DocStamp stamp_;
  Allocator ids_;
  Content content_;
};

std::string debug_text(const Document& document);

// Whether any of the op-codes deletes a pin.
bool deletes_pin(std::span<const OpCodes> ops);

}  // namespace quernel::doc
