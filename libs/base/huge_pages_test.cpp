#include "base/huge_pages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::base {
namespace {

// The hint keeps every byte, whether the range holds no huge page, part of
// one or several, starts off a page boundary or is empty.
TEST(HugePages, AskingKeepsTheBytes) {
  std::vector<std::uint8_t> data((std::size_t{7} << 20) + 5);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131 % 251);
  const std::vector<std::uint8_t> before = data;
  for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{4097}}) {
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{4096}, std::size_t{2} << 20, std::size_t{5} << 20}) {
      ask_huge_pages(data.data() + offset, bytes);
      EXPECT_EQ(data, before) << offset << " + " << bytes;
    }
  }
  // Written after the hint, the pages hold what was written.
  for (std::size_t i = 0; i < data.size(); i += 4096) data[i] = 7;
  for (std::size_t i = 0; i < data.size(); i += 4096) ASSERT_EQ(data[i], 7) << i;
}

}  // namespace
}  // namespace quernel::base
