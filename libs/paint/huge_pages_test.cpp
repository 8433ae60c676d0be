#include "paint/huge_pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "base/huge_pages.h"

namespace quernel::paint {
namespace {

// Below and above the size where the buffer may span a huge page, with
// bytes of every value so that a shifted copy shows.
TEST(TextBuffer, CopiesAreExactAtEverySize) {
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, base::HUGE_PAGE_BYTES,
                                  base::HUGE_PAGE_BYTES + 1, (std::size_t{5} << 20) + 3}) {
    std::string text(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>(i * 131 % 256);
    const std::string copy = copy_text(text);
    EXPECT_EQ(copy, text) << bytes;

    std::string buffer = text_buffer(bytes);
    EXPECT_TRUE(buffer.empty()) << bytes;
    EXPECT_GE(buffer.capacity(), bytes);
    const char* data = buffer.data();
    buffer.append(text);
    EXPECT_EQ(buffer.data(), data) << "filling the buffer moved it: " << bytes;
    EXPECT_EQ(buffer, text) << bytes;
  }
}

}  // namespace
}  // namespace quernel::paint
