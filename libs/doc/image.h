#pragma once
// A placed picture.

#include <string>

#include "doc/fixed.h"
#include "doc/hash.h"
#include "doc/id.h"

namespace quernel::doc {

struct Image {
  // The scope; 0 = the document root.
  BlockId owner{};
  AssetHash asset{};
  // The picture's box in free world pixels, not snapped to the grid.
  ScreenRect rect{};

  friend bool operator==(const Image&, const Image&) = default;
};

std::string debug_text(const Image& image);

}  // namespace quernel::doc
