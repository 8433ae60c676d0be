/*
 * Table tests for `pin_drop_candidate` on a 300 px square block. `Pins` turns a list of slots into
 * pin records plus the `BlockPin` views the function reads. Each case drops near a row, above the
 * first row or at a row's exact height, and checks which slot comes back, or that none does. A
 * second test feeds a NaN y and a y far past any slot.
 */
#include "editor/shape/pin_drop.h"

#include <vector>

#include <gtest/gtest.h>

#include "geom/grid.h"

namespace quernel::editor::shape {
namespace {

using doc::PinSide;
using geom::grid::pin_row;

// `list` points into `records`, so a `Pins` must stay where it was built; a copy's `list` would
// still point at the original's records.
struct Pins {
  std::vector<doc::Pin> records;
  std::vector<BlockPin> list;
  explicit Pins(std::vector<doc::PinSlot> slots) {
    // The pointers are taken in a second loop, after every `push_back`, so no later growth of
    // `records` can move what they point at.
    records.reserve(slots.size());
    for (const auto slot : slots) {
      doc::Pin p;
      p.slot = slot;
      records.push_back(p);
    }
    for (std::size_t i = 0; i < records.size(); ++i)
      list.push_back({doc::PinId{static_cast<std::uint32_t>(i + 1)}, &records[i]});
  }
};

// 300 px high, so slot 6 is the last whose rows fit.
const geom::Rect kBlock{{0, 0}, {300, 300}};

// The world y a quarter of the way from the row of `slot` to the next one.
float near_row(std::uint32_t slot) { return geom::grid::pin_row(0, slot) + 11.0f; }

TEST(PinDropCandidate, NearerFreeSlotThenTheOtherThenNone) {
  struct Case {
    const char* what;
    std::vector<doc::PinSlot> pins;
    PinDrop drop;
    std::optional<std::uint32_t> slot;
  };
  // "Both taken": the drop is nearest slot 1 and the other slot is 2, both held on West, so the
  // held slot 6 plays no part. "Above the first row": y -40 clamps to row 0, and slot 0 is free.
  const std::vector<Case> cases = {
      {"free slot 0", {{PinSide::West, 5}}, {PinSide::West, near_row(0)}, 0},
      {"above the first row", {}, {PinSide::West, -40}, 0},
      {"nearer taken, other free", {{PinSide::West, 1}, {PinSide::West, 5}}, {PinSide::West, near_row(1)}, 2},
      {"both taken", {{PinSide::West, 1}, {PinSide::West, 2}, {PinSide::West, 6}},
       {PinSide::West, near_row(1)}, std::nullopt},
      {"held only on the other side", {{PinSide::East, 1}}, {PinSide::West, near_row(1)}, 1},
      {"past the block's height", {}, {PinSide::East, geom::grid::pin_row(0, 7)}, std::nullopt},
      {"last slot that fits", {}, {PinSide::East, geom::grid::pin_row(0, 6)}, 6},
  };
  for (const Case& c : cases) {
    const Pins pins(c.pins);
    const auto got = pin_drop_candidate(kBlock, pins.list, c.drop);
    // The side is checked too, because the candidate must carry the side of the drop.
    if (c.slot) {
      ASSERT_TRUE(got) << c.what;
      EXPECT_EQ(got->offset, *c.slot) << c.what;
      EXPECT_EQ(got->side, c.drop.side) << c.what;
    } else {
      EXPECT_FALSE(got) << c.what;
    }
  }
}

TEST(PinDropCandidate, UnusableDropPositionsOfferNothing) {
  const Pins none({});
  // NaN is caught by the `isnan` check; 1e30 gives a row count past the `uint32_t` bound.
  EXPECT_FALSE(pin_drop_candidate(kBlock, none.list, {PinSide::West, std::numeric_limits<float>::quiet_NaN()}));
  EXPECT_FALSE(pin_drop_candidate(kBlock, none.list, {PinSide::West, 1e30f}));
}

}  // namespace
}  // namespace quernel::editor::shape
