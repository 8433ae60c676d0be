#pragma once
// A block's picture. The all-zero icon means the block has none; whether a
// block has an icon is decided by the asset hash alone.

#include <string>

#include "doc/fixed.h"
#include "doc/hash.h"

namespace quernel::doc {

struct Icon {
  AssetHash asset{};
  // The picture's box in free world pixels, absolute (not block-relative).
  ScreenRect rect{};

  friend bool operator==(const Icon&, const Icon&) = default;

  bool is_none() const { return asset.is_zero(); }
};

std::string debug_text(const Icon& icon);

}  // namespace quernel::doc
