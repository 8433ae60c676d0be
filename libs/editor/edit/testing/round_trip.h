#pragma once
// Whether a document travels: its file text reads back as the same content,
// and a copy of everything it holds writes an envelope that reads back as
// the same envelope. Whatever the engine's own edits store must pass both.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/delete.h"
#include "store/document_file.h"
#include "store/testing/document_text.h"

namespace quernel::editor::testing {

// The copy of the targets, written and read back.
inline ::testing::AssertionResult copy_reads_back(const doc::DocView& view, const std::vector<edit::Target>& targets) {
  const edit::Clipboard copy =
      edit::Clipboard::V2{edit::Snapshot::of(view.doc, edit::Closure::of(view, targets)), edit::Origin::Copy{}};
  const std::optional<std::string> text = copy.to_json();
  if (!text) return ::testing::AssertionFailure() << "the copy does not write";
  const std::optional<edit::Clipboard> back = edit::Clipboard::from_json(*text);
  if (!back) return ::testing::AssertionFailure() << "the copy reads as nothing: " << *text;
  if (!(*back == copy)) return ::testing::AssertionFailure() << "the copy reads back otherwise: " << *text;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult round_trips(const doc::Document& document) {
  const std::optional<std::string> text = store::testing::document_text(document);
  if (!text) return ::testing::AssertionFailure() << "the document does not write";
  const auto parsed = store::document_file::parse(*text, "round trip");
  if (!parsed) return ::testing::AssertionFailure() << "the file reader refuses it: " << display_text(parsed.error());
  if (!(parsed->content() == document.content()))
    return ::testing::AssertionFailure() << "the file reads back otherwise: " << *text;
  const doc::DocIndex index = doc::DocIndex::of(document);
  const doc::DocView view{document, index};
  return copy_reads_back(view, edit::root_targets(index));
}

}  // namespace quernel::editor::testing
