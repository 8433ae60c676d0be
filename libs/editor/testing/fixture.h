#pragma once
// Small documents for the edit tests, built from content, and a session
// that runs an edit on a fresh builder and folds what it pushed.

#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "doc/commit.h"
#include "doc/content.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fold_error.h"

namespace quernel::editor::testing {

doc::GridRect cells(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h);

// Builds content record by record; every record starts at its defaults.
class DocBuilder {
 public:
  DocBuilder& block(std::uint32_t id, std::uint32_t parent, doc::GridRect rect, std::string title = "");
  DocBuilder& locked_block(std::uint32_t id, std::uint32_t parent, doc::GridRect rect, std::string title = "");
  DocBuilder& pin(std::uint32_t id, std::uint32_t owner, doc::PinSlot slot, std::string name = "",
                  doc::GridRect body = {});
  DocBuilder& route(std::uint32_t id, std::uint32_t owner, std::uint32_t from, std::uint32_t to,
                    std::vector<doc::Waypoint> corners = {});
  DocBuilder& label(std::uint32_t id, std::uint32_t route, std::int64_t pos = 0);
  DocBuilder& text(std::uint32_t id, std::uint32_t owner);
  DocBuilder& area(std::uint32_t id, std::uint32_t owner);
  DocBuilder& image(std::uint32_t id, std::uint32_t owner);
  DocBuilder& top(std::uint32_t id);
  // Any record, for the cases the helpers above do not cover.
  template <doc::EntityKind K>
  DocBuilder& put(doc::Id<K> id, doc::record_t<K> record) {
    content_.put(id, std::move(record));
    return *this;
  }

  doc::Document build() const { return doc::Document(content_); }

 private:
  doc::Content content_;
};

// A selection and its neighbours, for the delete and cut tests. Block 2
// (inside block 1) owns pins 10 and 11, wire 12 between them, text 14, area
// 15 and image 9. Wire 13 runs in block 1 from its pin 3 to pin 10; wire 38
// of the unrelated block 30 runs from its pin 31 to pin 10. Labels 21, 22
// and 39 sit on wires 12, 13 and 38; label 20 on wire 5 of block 1.
DocBuilder nested();

// A current document with its index, as the gesture layer keeps them.
class Session {
 public:
  explicit Session(doc::Document document) : document_(std::move(document)) {}

  const doc::Document& document() const { return document_; }
  doc::DocView view() { return index_.view(document_); }

  // What the edit pushes onto a fresh builder; the document stays.
  template <class Edit>
  std::vector<doc::OpCodes> push(Edit&& edit) {
    doc::CommitBuilder builder{"edit", {}};
    std::forward<Edit>(edit)(view(), builder);
    return std::move(builder.ops);
  }

  // Folds the op-codes into the current document, which it replaces; the
  // fold's refusal otherwise, the document staying as it was.
  [[nodiscard]] std::expected<void, doc::FoldError> fold(std::vector<doc::OpCodes> ops);

  // push, then fold: the op-codes, or the refusal of their fold.
  template <class Edit>
  [[nodiscard]] std::expected<std::vector<doc::OpCodes>, doc::FoldError> apply(Edit&& edit) {
    std::vector<doc::OpCodes> ops = push(std::forward<Edit>(edit));
    if (auto folded = fold(ops); !folded) return std::unexpected(folded.error());
    return ops;
  }

 private:
  doc::Document document_;
  doc::DocIndex index_;
};

// The narrations of op-codes, for comparing a sequence at a glance.
std::vector<std::string> narrate(const std::vector<doc::OpCodes>& ops);

}  // namespace quernel::editor::testing
