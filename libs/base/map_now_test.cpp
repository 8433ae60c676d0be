#include "base/map_now.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::base {
namespace {

// Mapping keeps every byte, whether the range holds no whole page, a few
// or many, starts off a page boundary or is empty; a vector's count past
// its capacity asks only the capacity.
TEST(MapNow, KeepsTheBytes) {
  std::vector<std::uint8_t> data((std::size_t{3} << 20) + 5);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131 % 251);
  const std::vector<std::uint8_t> before = data;
  for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{4097}}) {
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{4096}, std::size_t{5} << 12, std::size_t{3} << 20}) {
      map_now(data.data() + offset, bytes);
      EXPECT_EQ(data, before) << offset << " + " << bytes;
    }
  }
  map_now(data, data.size() * 2);
  EXPECT_EQ(data, before);
  std::vector<std::uint64_t> reserved;
  reserved.reserve(100000);
  map_now(reserved, 100000);
  for (std::uint64_t i = 0; i < 100000; ++i) reserved.push_back(i * 3);
  for (std::uint64_t i = 0; i < 100000; i += 997) ASSERT_EQ(reserved[i], i * 3);
}

}  // namespace
}  // namespace quernel::base
