#pragma once
// Big arrays filled right after they are made (a lattice of millions of
// nodes) fault in one page at a time, and a fresh mapping faults on every
// page it fills: 4 KB each, where the kernel can hand out 2 MB at once when
// asked.

#include <cstddef>

namespace quernel::base {

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes)
// with huge pages; a hint only, nothing where the platform has none. The
// bytes stay as they are.
void ask_huge_pages(void* data, std::size_t bytes);

}  // namespace quernel::base
