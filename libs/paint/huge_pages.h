#pragma once
// Strings filled right after they are made (a draw operation's copy of a
// text of megabytes) fault in one page at a time where they land on fresh
// memory: 4 KB each, where the kernel can hand out 2 MB at once when asked
// (base/huge_pages.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "base/huge_pages.h"

namespace quernel::paint {

// An empty string with room for `bytes` that are about to be written, in
// huge pages where it spans them.
std::string text_buffer(std::size_t bytes);

// A copy of the text, in such a buffer when it is longer than a huge page
// (a shorter one is copied as any string is: the hot path of a frame).
inline std::string copy_text(std::string_view text) {
  if (text.size() <= base::HUGE_PAGE_BYTES) return std::string(text);
  std::string out = text_buffer(text.size());
  out.assign(text);
  return out;
}

}  // namespace quernel::paint
