#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "doc/grid_bridge.h"
#include "editor/path.h"
#include "editor/testing/fixture.h"
#include "editor/testing/print.h"
#include "editor/widget/drawing.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/testing/lent.h"
#include "editor/widget/view/wire_ends.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::Lent;

// The plain path: each end asked on its own, its point taken to its cell.
std::optional<doc::GridPoint> end_cell(const Drawing& d, doc::PinId pin) {
  const std::optional<geom::Pos2> at = d.anchor_pos_overridden(pin, {});
  if (!at) return std::nullopt;
  return doc::grid_point_of(*at);
}

TEST(WireEndCells, EveryWireAtOnceEndsWhereEachEndAnchorsOnItsOwn) {
  // Random scopes: blocks at the root, some short for their pins, with
  // child blocks of their own; pins on every block, ports of the root and
  // of the blocks, wires between any two pin ids (some naming no pin, some
  // a pin of another scope) and wire ids the document lacks among those
  // asked. Each scope shown in turn: the cells asked at once against each
  // end asked alone, and the geometry a full materialization lays starting
  // and ending on them.
  std::mt19937 rng(4907);
  const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  const auto slot = [&] {
    return doc::PinSlot{below(2) == 0 ? doc::PinSide::West : doc::PinSide::East, below(9)};
  };
  for (int trial = 0; trial < 100; ++trial) {
    DocBuilder b;
    const std::uint32_t top = 1 + below(4);
    std::uint32_t blocks = top;
    for (std::uint32_t k = 1; k <= top; ++k) b.block(k, 0, cells(static_cast<std::int32_t>(k) * 20, 0, 3, 1 + below(12)));
    for (std::uint32_t n = below(3); n > 0; --n) {
      ++blocks;
      b.block(blocks, 1 + below(top), cells(static_cast<std::int32_t>(blocks) * 20, 40, 3, 1 + below(12)));
    }
    std::uint32_t pins = 0;
    for (std::uint32_t k = 0; k <= blocks; ++k)
      for (std::uint32_t n = below(6); n > 0; --n) {
        ++pins;
        b.pin(pins, k, slot(), "", cells(0, 3 * static_cast<std::int32_t>(pins), 3, 2));
      }
    std::vector<doc::RouteId> asked;
    const std::uint32_t wires = below(30);
    for (std::uint32_t r = 1; r <= wires; ++r) {
      // Owned by the root or a block; one in five is left out of the file.
      if (below(5) != 0) b.route(r, below(blocks + 1), 1 + below(pins + 2), 1 + below(pins + 2));
      asked.push_back(doc::RouteId{r});
    }
    Lent lent(b.build());
    lent.reading([&](const Drawing& d) { materialize_document(d.read(), lent.presentation); });
    for (std::uint32_t scope = 0; scope <= blocks; ++scope) {
      lent.scopes = scope == 0 ? BlockPath() : BlockPath({doc::BlockId{scope}});
      lent.reading([&](const Drawing& d) {
        const std::vector<WireEndCells> ends = wire_end_cells(d, asked);
        ASSERT_EQ(ends.size(), asked.size());
        for (std::size_t i = 0; i < asked.size(); ++i) {
          const doc::Route* route = d.read().doc.route(asked[i]);
          const std::optional<doc::GridPoint> from = route ? end_cell(d, route->from) : std::nullopt;
          const std::optional<doc::GridPoint> to = route ? end_cell(d, route->to) : std::nullopt;
          EXPECT_EQ(ends[i].from, from) << "r" << asked[i].value << " in scope " << scope << ", trial " << trial;
          EXPECT_EQ(ends[i].to, to) << "r" << asked[i].value << " in scope " << scope << ", trial " << trial;
          if (route == nullptr || route->owner.value != scope || !from || !to) continue;
          const presentation::RouteGeometry* laid = lent.presentation.route(asked[i]);
          ASSERT_NE(laid, nullptr) << "r" << asked[i].value << ", trial " << trial;
          EXPECT_EQ(laid->start, *from);
          EXPECT_EQ(laid->end, *to);
        }
      });
    }
  }
}

}  // namespace
}  // namespace quernel::editor::widget
