#pragma once
// The error of a document file whose format version is newer than this
// build reads.

#include <cstdint>
#include <string>

#include "base/display.h"

namespace quernel::doc {

struct [[nodiscard]] UnsupportedVersion {
  std::uint32_t version = 0;
  friend bool operator==(UnsupportedVersion, UnsupportedVersion) = default;
};

// "document format version 4 is newer than this build reads (up to 3)".
std::string display_text(UnsupportedVersion error);

}  // namespace quernel::doc
