#include "editor/widget/wires/pin_anchor_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>

namespace quernel::editor::widget {
namespace {

// Random anchors, ids repeated now and then, against a map where the first
// of an id stands: ids numbered densely, and ids spread so far that the
// table turns to its hash map.
TEST(PinAnchorTable, AnswersAsAMapKeepingTheFirstOfEachId) {
  std::mt19937 rng(7);
  for (const std::uint32_t spread : {1u, 3u, 50u, std::numeric_limits<std::uint32_t>::max()}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<std::pair<doc::PinId, geom::Pos2>> anchors;
      std::map<std::uint32_t, geom::Pos2> first;
      const int count = static_cast<int>(rng() % 300);
      std::vector<std::uint32_t> asked{0, 1, std::numeric_limits<std::uint32_t>::max()};
      for (int i = 0; i < count; ++i) {
        const std::uint32_t id = spread == 1 ? static_cast<std::uint32_t>(rng() % (count + 1))
                                             : static_cast<std::uint32_t>(rng() % (std::uint64_t{spread} * count + 1));
        const geom::Pos2 pos{static_cast<float>(rng() % 1000) * 0.5f, static_cast<float>(rng() % 1000) - 500.0f};
        anchors.emplace_back(doc::PinId{id}, pos);
        first.emplace(id, pos);
        asked.push_back(id);
        asked.push_back(id + 1);
      }
      const PinAnchorTable table(anchors);
      for (const std::uint32_t id : asked) {
        const auto it = first.find(id);
        const std::optional<geom::Pos2> expected =
            it == first.end() ? std::nullopt : std::optional<geom::Pos2>(it->second);
        EXPECT_EQ(table.find(doc::PinId{id}), expected) << "spread " << spread << " id " << id;
      }
    }
  }
}

}  // namespace
}  // namespace quernel::editor::widget
