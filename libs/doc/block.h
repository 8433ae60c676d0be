#pragma once
// A block: a rectangle on the grid that may hold other blocks.

#include <string>

#include "doc/grid.h"
#include "doc/icon.h"
#include "doc/id.h"
#include "doc/label.h"
#include "doc/values.h"

namespace quernel::doc {

struct Block {
  // The enclosing block; 0 = the block stands at the document root.
  BlockId parent{};
  GridRect rect{};
  bool locked = false;
  Role role = Role::Accent0;
  Icon icon{};
  Label title{};
  Label type_label{};

  friend bool operator==(const Block&, const Block&) = default;
};

std::string debug_text(const Block& block);

}  // namespace quernel::doc
