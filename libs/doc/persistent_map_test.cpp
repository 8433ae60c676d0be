#include "doc/persistent_map.h"

#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

using Map = PersistentMap<int, std::string>;

std::vector<std::pair<int, std::string>> entries(const Map& map) {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& [k, v] : map) out.emplace_back(k, v);
  return out;
}

TEST(PersistentMap, MatchesAnOrderedMapUnderRandomChanges) {
  std::mt19937 random(7);
  Map map;
  std::map<int, std::string> model;
  for (int step = 0; step < 4000; ++step) {
    const int key = static_cast<int>(random() % 300);
    if (random() % 3 == 0) {
      EXPECT_EQ(map.erase(key), model.erase(key) == 1);
    } else {
      map.set(key, std::to_string(step));
      model[key] = std::to_string(step);
    }
    if (step % 97 == 0) {
      ASSERT_TRUE(map.well_formed()) << step;
      ASSERT_EQ(entries(map), (std::vector<std::pair<int, std::string>>(model.begin(), model.end())));
    }
  }
  ASSERT_TRUE(map.well_formed());
  EXPECT_EQ(map.size(), model.size());
  for (int key = -1; key <= 300; ++key) {
    const auto it = model.find(key);
    const std::string* value = map.get(key);
    ASSERT_EQ(value != nullptr, it != model.end()) << key;
    if (value) {
      EXPECT_EQ(*value, it->second);
    }
  }
  EXPECT_EQ(map.first()->first, model.begin()->first);
  EXPECT_EQ(map.last()->first, model.rbegin()->first);
}

TEST(PersistentMap, CopiesAreUntouchedByLaterChanges) {
  Map a;
  for (int i = 0; i < 100; ++i) a.set(i, "a");
  const Map snapshot = a;
  Map b = a;
  b.set(50, "b");
  b.erase(10);
  b.set(1000, "b");
  a.erase(0);
  EXPECT_EQ(*snapshot.get(50), "a");
  EXPECT_TRUE(snapshot.contains(10) && snapshot.contains(0) && !snapshot.contains(1000));
  EXPECT_EQ(snapshot.size(), 100u);
  EXPECT_EQ(*b.get(50), "b");
  EXPECT_FALSE(b.contains(10));
  EXPECT_TRUE(b.contains(0));
  EXPECT_FALSE(a.contains(0));
  EXPECT_EQ(*a.get(50), "a");
  EXPECT_TRUE(a.well_formed() && b.well_formed() && snapshot.well_formed());
}

TEST(PersistentMap, BuildsFromSortedEntriesOrFallsBackToInsertion) {
  std::vector<std::pair<int, std::string>> sorted;
  for (int i = 0; i < 1000; ++i) sorted.emplace_back(i * 2, std::to_string(i));
  const Map built = Map::from_sorted(sorted);
  EXPECT_TRUE(built.well_formed());
  EXPECT_EQ(entries(built), sorted);

  const Map unsorted = Map::from_sorted({{3, "x"}, {1, "y"}, {3, "z"}});
  EXPECT_TRUE(unsorted.well_formed());
  EXPECT_EQ(entries(unsorted), (std::vector<std::pair<int, std::string>>{{1, "y"}, {3, "z"}}));

  EXPECT_TRUE(Map::from_sorted({}).empty());
  EXPECT_EQ(Map().begin(), Map().end());
  EXPECT_EQ(Map().first(), nullptr);
}

TEST(PersistentMap, FilesAscendingRunsWhateverTheMapHolds) {
  // (what the map holds, the run): empty map, a short run, a long run
  // interleaved with the map and replacing some values, a run that does not
  // ascend.
  struct Case {
    std::vector<int> held;
    std::vector<int> run;
  };
  std::vector<int> evens;
  std::vector<int> thirds;
  for (int i = 0; i < 600; ++i) evens.push_back(2 * i);
  for (int i = 0; i < 400; ++i) thirds.push_back(3 * i);
  const std::vector<Case> cases = {
      {{}, thirds}, {evens, {5, 7, 2000}}, {evens, thirds}, {thirds, evens}, {evens, {9, 3, 9, 1}}, {evens, {}},
  };
  for (const Case& c : cases) {
    Map map;
    std::map<int, std::string> model;
    for (const int key : c.held) {
      map.set(key, "held");
      model[key] = "held";
    }
    const Map before = map;
    std::vector<std::pair<int, std::string>> run;
    for (const int key : c.run) {
      run.emplace_back(key, "run" + std::to_string(key));
      model[key] = "run" + std::to_string(key);
    }
    map.set_ascending(std::move(run));
    ASSERT_TRUE(map.well_formed());
    EXPECT_EQ(entries(map), (std::vector<std::pair<int, std::string>>(model.begin(), model.end())));
    EXPECT_EQ(before.size(), c.held.size());
  }
}

TEST(PersistentMap, EqualityGoesEntryByEntry) {
  const auto same = [](const std::string& x, const std::string& y) { return x == y; };
  Map a;
  Map b;
  for (int i = 0; i < 50; ++i) a.set(i, "v");
  for (int i = 49; i >= 0; --i) b.set(i, "v");
  EXPECT_TRUE(a.equal(b, same));
  b.set(7, "w");
  EXPECT_FALSE(a.equal(b, same));
  b.set(7, "v");
  b.erase(49);
  b.set(50, "v");
  EXPECT_FALSE(a.equal(b, same));
  EXPECT_FALSE(a.erase(1234));
}

}  // namespace
}  // namespace quernel::doc
