#include "paint/huge_pages.h"

#include "base/huge_pages.h"

namespace quernel::paint {

std::string text_buffer(std::size_t bytes) {
  std::string out;
  out.reserve(bytes);
  // Only a buffer of more than a huge page can hold a whole one.
  if (bytes > base::HUGE_PAGE_BYTES) base::ask_huge_pages(out.data(), out.capacity());
  return out;
}

std::string copy_text(std::string_view text) {
  std::string out = text_buffer(text.size());
  out.assign(text);
  return out;
}

}  // namespace quernel::paint
