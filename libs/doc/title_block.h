#pragma once
// The document's title block: its name and its top block.

#include <string>

#include "doc/id.h"
#include "doc/shared_text.h"

namespace quernel::doc {

struct TitleBlock {
  // Empty means untitled.
  SharedText name{};
  // 0 means none.
  BlockId top{};

  friend bool operator==(const TitleBlock&, const TitleBlock&) = default;
};

std::string debug_text(const TitleBlock& title_block);

}  // namespace quernel::doc
