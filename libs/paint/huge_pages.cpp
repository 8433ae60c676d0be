#include "paint/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quernel::paint {

namespace {

constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;

}  // namespace

void ask_huge_pages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const std::uintptr_t end = (start + bytes) & ~(HUGE_PAGE - 1);
  // A refusal (no transparent huge pages here) leaves small pages.
  if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

std::string text_buffer(std::size_t bytes) {
  std::string out;
  out.reserve(bytes);
  // Only a buffer of more than a huge page can hold a whole one.
  if (bytes > HUGE_PAGE) ask_huge_pages(out.data(), out.capacity());
  return out;
}

std::string copy_text(std::string_view text) {
  std::string out = text_buffer(text.size());
  out.assign(text);
  return out;
}

}  // namespace quernel::paint
