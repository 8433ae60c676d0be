#pragma once
// Big buffers filled right after they are made (a scene's display list)
// fault in one page at a time, and a fresh mapping faults on every page it
// fills: 4 KB each, where the kernel can hand out 2 MB at once when asked.

#include <cstddef>

namespace quernel::paint {

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes)
// with huge pages; a hint only, nothing where the platform has none.
void ask_huge_pages(void* data, std::size_t bytes);

}  // namespace quernel::paint
