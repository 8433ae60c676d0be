#pragma once
// The scale sample as the clipboard benchmarks take it: the document, its
// file text (which the document loader reads beside them), and a copy of
// all of it (every block, pin and wire; the closure adds the labels and
// payloads). At side 25: 5,076 records.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/delete.h"
#include "store/testing/document_text.h"
#include "base/assert.h"

namespace quernel::bench_sample {

struct ScaleCopy {
  doc::Document document;
  std::string file_text;
  editor::edit::Clipboard clipboard = editor::edit::Clipboard::V2{{}, editor::edit::Origin::Copy{}};
  // The records of the snapshot, every kind counted.
  std::size_t records = 0;
};

inline ScaleCopy scale_copy(std::uint64_t side) {
  auto document = doc::fixtures::scale::build_scale(side);
  QUERNEL_ASSERT(document, "the scale sample builds");
  auto text = store::testing::document_text(*document);
  QUERNEL_ASSERT(text, "the scale sample writes as a file");
  std::vector<editor::edit::Target> targets;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    if constexpr (std::is_constructible_v<editor::edit::Target, doc::Id<K>>) {
      for (const auto& entry : document->content().records<K>()) targets.emplace_back(entry.first);
    }
  });
  doc::DocIndex index;
  editor::edit::Snapshot snapshot =
      editor::edit::Snapshot::of(*document, editor::edit::Closure::of(index.view(*document), targets));
  std::size_t records = 0;
  doc::for_each_kind([&]<doc::EntityKind K>() { records += snapshot.entries<K>().size(); });
  return ScaleCopy{std::move(*document), std::move(*text),
                   editor::edit::Clipboard::V2{std::move(snapshot), editor::edit::Origin::Copy{}}, records};
}

}  // namespace quernel::bench_sample
