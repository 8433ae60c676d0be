/*
 * Tests PersistentMap against std::map as a model under random sets and erases, and checks that
 * copies keep their contents while the original or other copies change. It exercises from_sorted
 * and set_ascending on sorted, unsorted, short, long and empty input. The diff tests compare diff
 * with a plain two-pointer merge of both maps' full entry lists, on maps that share history, share
 * nothing, or hold equal entries in separate nodes. They also count value comparisons to show that
 * shared subtrees are not opened.
 */
#include "doc/persistent_map.h"

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

using Map = PersistentMap<int, std::string>;

// Walks the map with its const_iterator. Comparing the result against std::map's ordered contents
// therefore tests the in-order traversal too.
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
      // erase must report true exactly when std::map removed one entry, including erases of keys
      // never set.
      EXPECT_EQ(map.erase(key), model.erase(key) == 1);
    } else {
      map.set(key, std::to_string(step));
      model[key] = std::to_string(step);
    }
    if (step % 97 == 0) {
      // well_formed checks key order, subtree sizes and sibling balance. It runs periodically here
      // and once more after the loop.
      ASSERT_TRUE(map.well_formed()) << step;
      ASSERT_EQ(entries(map), (std::vector<std::pair<int, std::string>>(model.begin(), model.end())));
    }
  }
  ASSERT_TRUE(map.well_formed());
  EXPECT_EQ(map.size(), model.size());
  // Keys run from one below to one above the drawn range 0..299, so get must return null at both
  // ends and for every absent key in between.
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
  // snapshot is taken before any change. The edits that follow to b and to a must each leave it
  // with all 100 original entries.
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

  // The input is unsorted and repeats key 3, so from_sorted falls back to set one by one and the
  // later "z" replaces "x".
  const Map unsorted = Map::from_sorted({{3, "x"}, {1, "y"}, {3, "z"}});
  EXPECT_TRUE(unsorted.well_formed());
  EXPECT_EQ(entries(unsorted), (std::vector<std::pair<int, std::string>>{{1, "y"}, {3, "z"}}));

  EXPECT_TRUE(Map::from_sorted({}).empty());
  // Two empty maps' iterators compare equal because iterators with empty paths compare equal,
  // whichever map they came from.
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
  // These cases reach each branch of set_ascending. With 600 held keys the depth works out to 10:
  // a 3-entry run gives 3*10=30 < 600, so it is filed entry by entry, while thirds give 400*10 ≥
  // 600 and take the merge. Thirds over evens is 600*9 ≥ 400, so it also merges. The run 9,3,9,1
  // does not ascend and is set one by one. The empty run does nothing, since 0 < 600. The empty
  // map with thirds is built directly.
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
    // The copy taken before still has its own size, even when the merge rebuilt the map from new
    // nodes.
    EXPECT_EQ(before.size(), c.held.size());
  }
}

TEST(PersistentMap, EqualityGoesEntryByEntry) {
  const auto same = [](const std::string& x, const std::string& y) { return x == y; };
  Map a;
  Map b;
  for (int i = 0; i < 50; ++i) a.set(i, "v");
  // b is filled in reverse order, so its root differs from a's. equal must then walk entry by
  // entry rather than succeed on shared roots.
  for (int i = 49; i >= 0; --i) b.set(i, "v");
  EXPECT_TRUE(a.equal(b, same));
  b.set(7, "w");
  EXPECT_FALSE(a.equal(b, same));
  b.set(7, "v");
  b.erase(49);
  b.set(50, "v");
  // After erasing 49 and adding 50 the sizes still match, so only the key-by-key walk can tell the
  // maps apart.
  EXPECT_FALSE(a.equal(b, same));
  EXPECT_FALSE(a.erase(1234));
}

// One change as the plain merge of both maps' entries sees it.
struct Change {
  int key;
  std::optional<std::string> before;
  std::optional<std::string> after;
  friend bool operator==(const Change&, const Change&) = default;
};

// Oracle for diff: a two-pointer merge over both full, sorted entry lists. Keys on both sides are
// reported only when their values differ, matching diff with an equality test as `same`.
std::vector<Change> merged_changes(const Map& before, const Map& after) {
  std::vector<Change> out;
  const auto a = entries(before);
  const auto b = entries(after);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
      out.push_back({a[i].first, a[i].second, std::nullopt});
      ++i;
    } else if (i == a.size() || b[j].first < a[i].first) {
      out.push_back({b[j].first, std::nullopt, b[j].second});
      ++j;
    } else {
      if (a[i].second != b[j].second) out.push_back({a[i].first, a[i].second, b[j].second});
      ++i;
      ++j;
    }
  }
  return out;
}

// When compared is given, it counts every call of the `same` callback, so a test can bound how
// many entries diff looked at.
std::vector<Change> diffed(const Map& before, const Map& after, std::size_t* compared = nullptr) {
  std::vector<Change> out;
  before.diff(
      after,
      [&](const std::string& x, const std::string& y) {
        if (compared != nullptr) ++*compared;
        return x == y;
      },
      [&](int key, const std::string* was, const std::string* now) {
        // Pointers from diff become optionals, with null mapped to nullopt.
        out.push_back({key, was ? std::optional(*was) : std::nullopt, now ? std::optional(*now) : std::nullopt});
      });
  return out;
}

// Random edits: inserts, erases, rewrites (some to an equal value) and now
// and then a long ascending run that rebuilds the map unshared.
void edit(Map& map, std::mt19937& random, int edits, int keys) {
  for (int e = 0; e < edits; ++e) {
    const int key = static_cast<int>(random() % static_cast<unsigned>(keys));
    switch (random() % 8) {
      case 0:
      case 1:
        map.erase(key);
        break;
      case 2: {
        const std::string* held = map.get(key);
        if (held != nullptr) map.set(key, std::string(*held));
        break;
      }
      case 3:
        if (random() % 4 == 0) {
          std::vector<std::pair<int, std::string>> run;
          // The run starts at key%3 and steps by 1 to 3, so its keys strictly ascend, as
          // set_ascending's merge branch needs.
          for (int k = key % 3; k < keys; k += 1 + static_cast<int>(random() % 3)) run.emplace_back(k, "r");
          map.set_ascending(std::move(run));
          break;
        }
        [[fallthrough]];
      default:
        map.set(key, std::to_string(random() % 5));
    }
  }
}

TEST(PersistentMap, DiffMatchesThePlainMergeOnRandomEdits) {
  std::mt19937 random(25);
  for (int round = 0; round < 100; ++round) {
    const int keys = 1 + static_cast<int>(random() % 200);
    Map base;
    edit(base, random, static_cast<int>(random() % 300), keys);
    Map left = base;
    Map right = base;
    // Shape 0 leaves left as the untouched base, so only right differs from it.
    const int shape = static_cast<int>(random() % 4);
    edit(right, random, static_cast<int>(random() % 40), keys);
    // Both sides edited from a common ancestor.
    if (shape == 1) edit(left, random, static_cast<int>(random() % 40), keys);
    // The same entries in nodes of their own.
    if (shape == 2) left = Map::from_sorted(entries(left));
    // Unrelated maps.
    if (shape == 3) {
      left = Map();
      edit(left, random, static_cast<int>(random() % 300), keys);
    }
    ASSERT_TRUE(left.well_formed() && right.well_formed());
    ASSERT_EQ(diffed(left, right), merged_changes(left, right)) << round;
    ASSERT_EQ(diffed(right, left), merged_changes(right, left)) << round;
    // A map diffed with itself shares its root, so nothing is reported.
    ASSERT_TRUE(diffed(right, right).empty());
  }
}

TEST(PersistentMap, DiffSkipsWhatTheMapsShare) {
  Map before;
  for (int i = 0; i < 4096; ++i) before.set(i, "v");
  Map after = before;
  after.set(1000, "w");
  after.erase(3000);
  // 5000 lies above every held key, so it shows up as an insertion at the right edge.
  after.set(5000, "v");
  std::size_t compared = 0;
  const std::vector<Change> want = {{1000, "v", "w"}, {3000, "v", std::nullopt}, {5000, std::nullopt, "v"}};
  EXPECT_EQ(diffed(before, after, &compared), want);
  // Only entries on the changed paths are looked at.
  EXPECT_LT(compared, 200u);
  compared = 0;
  EXPECT_TRUE(diffed(before, before, &compared).empty());
  // Identical roots are skipped at once, so `same` is never called.
  EXPECT_EQ(compared, 0u);
}

}  // namespace
}  // namespace quernel::doc
