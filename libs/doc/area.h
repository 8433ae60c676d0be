#pragma once
// A titled rectangle drawn on the grid.

#include <string>

#include "doc/grid.h"
#include "doc/id.h"
#include "doc/label.h"
#include "doc/values.h"

namespace quernel::doc {

struct Area {
  // The scope; 0 = the document root.
  BlockId owner{};
  GridRect rect{};
  Role role = Role::Accent0;
  Label title{};

  friend bool operator==(const Area&, const Area&) = default;
};

std::string debug_text(const Area& area);

}  // namespace quernel::doc
