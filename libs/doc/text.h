#pragma once
// A free text box.

#include <optional>
#include <string>

#include "doc/grid.h"
#include "doc/id.h"
#include "doc/non_zero.h"
#include "doc/shared_text.h"
#include "doc/values.h"

namespace quernel::doc {

struct Text {
  // The scope; 0 = the document root.
  BlockId owner{};
  SharedText text{};
  // The box's top-left cell.
  GridPoint pos{};
  Role role = Role::Accent0;
  // The width the box wraps at, in cells; none = the box sizes itself.
  std::optional<NonZeroU32> width{};

  friend bool operator==(const Text&, const Text&) = default;
};

std::string debug_text(const Text& text);

}  // namespace quernel::doc
