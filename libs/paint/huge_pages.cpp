/*
 * Makes empty strings whose reserved storage is offered to huge pages.
 */
#include "paint/huge_pages.h"

namespace quernel::paint {

std::string text_buffer(std::size_t bytes) {
  std::string out;
  out.reserve(bytes);
  base::ask_huge_pages(out.data(), out.capacity());
  return out;
}

}  // namespace quernel::paint
