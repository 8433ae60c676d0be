/*
 * Hints the kernel to back with huge pages only the whole huge pages inside a range, where Linux
 * offers that advice; elsewhere it does nothing.
 */
#include "base/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quernel::base {

void ask_huge_pages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t HUGE_PAGE = HUGE_PAGE_BYTES;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // The start rounds up and the end rounds down, so 0x1000 plus 5 MB gives 0x200000 to 0x400000,
  // which is one huge page.
  const std::uintptr_t first = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const std::uintptr_t end = (start + bytes) & ~(HUGE_PAGE - 1);
  // A refusal (no transparent huge pages here) leaves small pages.
  if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace quernel::base
