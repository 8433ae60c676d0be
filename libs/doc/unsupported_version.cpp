/*
 * Formats the refusal for a document whose format version exceeds the newest this build reads,
 * naming both.
 */
#include "doc/unsupported_version.h"

#include <fmt/format.h>

#include "doc/content.h"

namespace quernel::doc {

std::string display_text(UnsupportedVersion error) {
  return fmt::format("document format version {} is newer than this build reads (up to {})", error.version,
                     NEWEST_FORMAT_VERSION.value);
}

}  // namespace quernel::doc
