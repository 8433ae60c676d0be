#pragma once
// Big arrays filled right after they are made (a lattice of millions of
// nodes) fault in one page at a time, and a fresh mapping faults on every
// page it fills: 4 KB each, where the kernel can hand out 2 MB at once when
// asked.

#include <cstddef>

namespace quernel::base {

// The size of a huge page where the kernel offers them (x86-64 Linux).
inline constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes)
// with huge pages; a hint only, nothing where the platform has none. The
// bytes stay as they are.
void ask_huge_pages(void* data, std::size_t bytes);

}  // namespace quernel::base
