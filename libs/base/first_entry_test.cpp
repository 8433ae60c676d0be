#include "base/first_entry.h"

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::base {
namespace {

// Lists short and long, with keys named again and again, asked for keys
// they hold and keys they lack: the answer is the first entry a scan
// finds, the very same entry.
TEST(FirstEntry, FindsTheEntryAScanFindsFirst) {
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    const std::size_t length = rng() % 60;
    const int keys = 1 + static_cast<int>(rng() % 40);
    std::vector<std::pair<int, int>> entries;
    for (std::size_t i = 0; i < length; ++i) entries.emplace_back(static_cast<int>(rng() % keys), static_cast<int>(i));
    const FirstEntry<int, int> by_key(entries);
    for (int key = -1; key <= keys; ++key) {
      const std::pair<int, int>* scanned = nullptr;
      for (const auto& entry : entries)
        if (entry.first == key) {
          scanned = &entry;
          break;
        }
      EXPECT_EQ(by_key.find(key), scanned == nullptr ? nullptr : &scanned->second)
          << "round " << round << ", key " << key << " of " << length;
    }
  }
}

}  // namespace
}  // namespace quernel::base
