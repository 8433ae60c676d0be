#include "router/zeroed_array.h"

#include <cstdint>
#include <utility>

#include <gtest/gtest.h>

namespace quernel::router {
namespace {

struct alignas(64) Record {
  std::uint32_t stamp = 0;
  std::int64_t value;
};

bool all_zero(const ZeroedArray<Record>& a) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].stamp != 0 || a[i].value != 0) return false;
  return true;
}

// Every record starts zero and aligned as its type asks, at any size; a
// copy holds its own records, and a move leaves the source empty.
TEST(RouterZeroedArray, StartsZeroAlignedAndCopiesDeep) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
    ZeroedArray<Record> a(size);
    ASSERT_EQ(a.size(), size);
    EXPECT_TRUE(all_zero(a)) << size;
    if (size == 0) continue;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&a[0]) % alignof(Record), 0u) << size;
    a[size - 1] = {7, -3};
    ZeroedArray<Record> copy = a;
    copy[size - 1].value = 11;
    EXPECT_EQ(a[size - 1].value, -3) << size;
    EXPECT_EQ(copy[size - 1].stamp, 7u) << size;
    const ZeroedArray<Record> moved = std::move(copy);
    EXPECT_TRUE(copy.empty()) << size;
    EXPECT_EQ(moved[size - 1].value, 11) << size;
  }
}

}  // namespace
}  // namespace quernel::router
