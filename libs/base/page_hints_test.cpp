// The two hints on an array's pages (huge pages, mapping now): neither
// changes a byte, wherever the range starts and however many pages it
// holds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "base/huge_pages.h"
#include "base/map_now.h"

namespace quernel::base {
namespace {

struct Hint {
  const char* name;
  void (*ask)(void*, std::size_t);
};
const Hint HINTS[] = {
    {"ask_huge_pages", [](void* data, std::size_t bytes) { ask_huge_pages(data, bytes); }},
    {"map_now", [](void* data, std::size_t bytes) { map_now(data, bytes); }},
};

// Every byte kept, whether the range holds no whole page, a few, part of a
// huge page or several, starts off a page boundary or is empty; written
// after the hint, the pages hold what was written.
TEST(PageHints, KeepTheBytes) {
  for (const Hint& hint : HINTS) {
    std::vector<std::uint8_t> data((std::size_t{7} << 20) + 5);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131 % 251);
    const std::vector<std::uint8_t> before = data;
    for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{4097}}) {
      for (const std::size_t bytes :
           {std::size_t{0}, std::size_t{4096}, std::size_t{5} << 12, std::size_t{2} << 20, std::size_t{5} << 20}) {
        hint.ask(data.data() + offset, bytes);
        EXPECT_EQ(data, before) << hint.name << ": " << offset << " + " << bytes;
      }
    }
    for (std::size_t i = 0; i < data.size(); i += 4096) data[i] = 7;
    for (std::size_t i = 0; i < data.size(); i += 4096) ASSERT_EQ(data[i], 7) << hint.name << ": " << i;
  }
}

// A vector's count past its capacity asks only the capacity; a reserved
// vector mapped then filled holds what was written, as does one whose room
// was reserved and mapped in one call.
TEST(PageHints, MapNowOfAVector) {
  std::vector<std::uint8_t> data((std::size_t{3} << 20) + 5);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131 % 251);
  const std::vector<std::uint8_t> before = data;
  map_now(data, data.size() * 2);
  EXPECT_EQ(data, before);
  std::vector<std::uint64_t> reserved;
  reserved.reserve(100000);
  map_now(reserved, 100000);
  for (std::uint64_t i = 0; i < 100000; ++i) reserved.push_back(i * 3);
  for (std::uint64_t i = 0; i < 100000; i += 997) ASSERT_EQ(reserved[i], i * 3);
  std::vector<std::uint64_t> made;
  reserve_now(made, 100000);
  EXPECT_TRUE(made.empty());
  EXPECT_GE(made.capacity(), std::size_t{100000});
  for (std::uint64_t i = 0; i < 100000; ++i) made.push_back(i * 5);
  for (std::uint64_t i = 0; i < 100000; i += 997) ASSERT_EQ(made[i], i * 5);
}

}  // namespace
}  // namespace quernel::base
