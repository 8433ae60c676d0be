#pragma once
// A document's revision and its process-unique stamp.

#include <compare>
#include <cstdint>
#include <string>

namespace quernel::doc {

// 0 for a document made from content, one more than its source after a fold.
struct Rev {
  std::uint64_t value = 0;
  friend constexpr auto operator<=>(Rev, Rev) = default;
};

// Names one document value within the running process; caches compare
// stamps to learn whether the document they were built from is current.
struct DocStamp {
  std::uint64_t value = 0;
  friend constexpr auto operator<=>(DocStamp, DocStamp) = default;

  // The current value of the process-wide counter, which then rises by one
  // (one atomic step, so documents made on different threads differ too).
  static DocStamp next();
};

// "Rev(5)", "DocStamp(12)".
std::string debug_text(Rev rev);
std::string debug_text(DocStamp stamp);

}  // namespace quernel::doc
