// The two hints on an array's pages (huge pages, mapping now): neither
// changes a byte, wherever the range starts and however many pages it
// holds.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <numeric>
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

// Fresh pages are mapped by the call, also where one end of the range was
// written before (a list reusing the heap's memory in part); a range mapped
// whole is left so. Skipped where the kernel cannot map a range at once
// (a fresh range stays unmapped).
TEST(PageHints, MapNowMapsWhatIsNotMappedYet) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  constexpr std::size_t PAGES = 64;
  const auto fresh = [&] {
    void* at = mmap(nullptr, PAGES * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return at == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(at);
  };
  const auto mapped_pages = [&](std::uint8_t* at) {
    std::vector<unsigned char> in(PAGES);
    if (mincore(at, PAGES * page, in.data()) != 0) return std::size_t{0};
    std::size_t count = 0;
    for (const unsigned char c : in) count += c & 1;
    return count;
  };
  {
    std::uint8_t* probe = fresh();
    ASSERT_NE(probe, nullptr);
    map_now(static_cast<void*>(probe), PAGES * page);
    const bool can = mapped_pages(probe) == PAGES;
    munmap(probe, PAGES * page);
    if (!can) GTEST_SKIP() << "the kernel cannot map a range at once";
  }
  std::vector<std::size_t> every(PAGES);
  std::iota(every.begin(), every.end(), std::size_t{0});
  struct Case {
    const char* name;
    std::vector<std::size_t> written;  // pages written before the call
    std::size_t mapped_after;
  };
  const Case CASES[] = {{"fresh", {}, PAGES},
                        {"first page written", {0}, PAGES},
                        {"last page written", {PAGES - 1}, PAGES},
                        {"both ends written: taken as mapped", {0, PAGES - 1}, 2},
                        {"every page written", every, PAGES}};
  for (const Case& c : CASES) {
    std::uint8_t* at = fresh();
    ASSERT_NE(at, nullptr);
    for (const std::size_t i : c.written) at[i * page] = 1;
    map_now(static_cast<void*>(at), PAGES * page);
    EXPECT_EQ(mapped_pages(at), c.mapped_after) << c.name;
    for (const std::size_t i : c.written) EXPECT_EQ(at[i * page], 1) << c.name;
    munmap(at, PAGES * page);
  }
}

}  // namespace
}  // namespace quernel::base
