/*
 * Tests MapEntries against a std::map model: the last put for a key wins whatever order keys
 * arrive in, and a replaced value is released at once rather than held until take.
 */
#include "store/map_entries.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::store {
namespace {

TEST(MapEntries, LaterValuesReplaceEarlierOnesWhateverTheOrderOfKeys) {
  // The orders cover empty, ascending, descending and all-duplicate input, plus mixed runs that
  // exercise both in-place replacement and the aside map.
  const std::vector<std::vector<int>> orders = {
      {}, {1, 2, 3}, {3, 2, 1}, {1, 1, 1, 1}, {5, 1, 5, 3, 1, 9, 2, 3, 9, 0}, {2, 4, 6, 1, 3, 5, 7, 1, 3, 8},
  };
  for (const auto& order : orders) {
    MapEntries<int, std::string> entries;
    std::map<int, std::string> model;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // Each value is the index of its put, so the model records which put must win.
      entries.put(order[i], std::to_string(i));
      model[order[i]] = std::to_string(i);
    }
    EXPECT_EQ(std::move(entries).take(), (std::vector<std::pair<int, std::string>>(model.begin(), model.end())))
        << ::testing::PrintToString(order);
  }
}

TEST(MapEntries, AReplacedValueIsReleasedAtOnce) {
  // Above the last key, at it, and below it (kept aside).
  for (const int key : {7, 5, 2}) {
    MapEntries<int, std::shared_ptr<int>> entries;
    entries.put(3, std::make_shared<int>(0));
    entries.put(5, std::make_shared<int>(0));
    auto first = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = first;
    entries.put(key, std::move(first));
    // Each repeat must replace the value before it, so the first shared pointer's count drops to
    // zero.
    for (int i = 0; i < 1000; ++i) entries.put(key, std::make_shared<int>(2));
    EXPECT_TRUE(watch.expired()) << key;
    const auto taken = std::move(entries).take();
    // Key 5 is already present, which leaves two entries; key 7 or key 2 adds a third.
    EXPECT_EQ(taken.size(), key == 5 ? 2u : 3u) << key;
  }
}

}  // namespace
}  // namespace quernel::store
