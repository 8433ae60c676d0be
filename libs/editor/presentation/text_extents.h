#pragma once
// The measured sizes of text boxes, valid while their text and width stay.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "doc/grid.h"
#include "doc/id.h"
#include "doc/non_zero.h"
#include "doc/text.h"

namespace quernel::editor::presentation {

class TextExtents {
 public:
  struct Entry {
    std::string text;
    std::optional<doc::NonZeroU32> width;
    doc::GridSize extent;
  };

  // The stored extent when it was measured for this very text and width.
  std::optional<doc::GridSize> valid_for(doc::TextId id, const doc::Text& record) const;

  // Remembers the extent measured for the record's text and width.
  void insert(doc::TextId id, const doc::Text& record, doc::GridSize extent);
  void erase(doc::TextId id);
  void clear();
  std::size_t size() const { return entries_.size(); }

  // Changes whenever an extent is stored or dropped, to a number no other
  // change in the process took (0: never changed): what was built from the
  // extents (the spatial index) is stale once it differs, even across
  // copies and fresh presentations.
  std::uint64_t revision() const { return revision_; }

 private:
  std::unordered_map<doc::TextId, Entry> entries_;
  std::uint64_t revision_ = 0;
};

}  // namespace quernel::editor::presentation
