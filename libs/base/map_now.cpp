#include "base/map_now.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quernel::base {

namespace {

// Linux 5.14's value; older headers lack the name, older kernels refuse it.
#if defined(__linux__)
#ifdef MADV_POPULATE_WRITE
constexpr int POPULATE_WRITE = MADV_POPULATE_WRITE;
#else
constexpr int POPULATE_WRITE = 23;
#endif
#endif

// Fewer pages than this are not worth the call.
constexpr std::uintptr_t FEWEST_PAGES = 4;

#if defined(__linux__)
// Whether the page at `page` is mapped already.
bool mapped(std::uintptr_t page, std::uintptr_t page_bytes) {
  unsigned char in = 0;
  return mincore(reinterpret_cast<void*>(page), page_bytes, &in) == 0 && (in & 1) != 0;
}
#endif

}  // namespace

void map_now(void* data, std::size_t bytes) {
#if defined(__linux__)
  static const auto PAGE = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + PAGE - 1) & ~(PAGE - 1);
  const std::uintptr_t end = (start + bytes) & ~(PAGE - 1);
  if (end <= first || end - first < FEWEST_PAGES * PAGE) return;
  // Memory the heap hands out again is mapped already, and the call would
  // still walk each of its pages (a twentieth of a rebuilt lattice's
  // time): where both ends are mapped, the rest almost always is.
  if (mapped(first, PAGE) && mapped(end - PAGE, PAGE)) return;
  // A refusal (an older kernel) leaves the pages to fault in as written.
  (void)madvise(reinterpret_cast<void*>(first), end - first, POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace quernel::base
