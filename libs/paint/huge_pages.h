#pragma once
// Big buffers filled right after they are made (a scene's display list)
// fault in one page at a time, and a fresh mapping faults on every page it
// fills: 4 KB each, where the kernel can hand out 2 MB at once when asked.

#include <cstddef>
#include <string>
#include <string_view>

namespace quernel::paint {

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes)
// with huge pages; a hint only, nothing where the platform has none.
void ask_huge_pages(void* data, std::size_t bytes);

// An empty string with room for `bytes` that are about to be written, in
// huge pages where it spans them (a draw operation's copy of a long text
// would otherwise fault in 4 KB at a time where it lands on fresh memory).
std::string text_buffer(std::size_t bytes);

// A copy of the text in such a buffer.
std::string copy_text(std::string_view text);

}  // namespace quernel::paint
