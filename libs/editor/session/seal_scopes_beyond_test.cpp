// A pin is drawn in two scopes: on its block's edge in the scope that holds
// the block, and as a port inside the block. A gesture in one of them that
// sends a pin to the far side of its block turns the port around in the
// other, and the wires there must be solved in the same commit.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/edit/pin_slots.h"
#include "editor/path.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/settle_corners.h"

namespace quernel::editor::session {
namespace {

doc::PinSide other_side(doc::PinSide side) {
  return side == doc::PinSide::West ? doc::PinSide::East : doc::PinSide::West;
}

// The lowest and the highest offset on the far side of the pin's block that
// no pin holds, within the block's capacity.
std::vector<doc::PinSlot> far_free_slots(const doc::Document& document, const doc::DocIndex& index,
                                         doc::PinId id) {
  const doc::Pin& pin = *document.pin(id);
  const doc::PinSide side = other_side(pin.slot.side);
  std::vector<doc::PinSlot> free;
  for (std::uint32_t offset = 0; offset <= edit::capacity(*document.block(pin.owner)); ++offset) {
    bool taken = false;
    for (const auto& [sibling, record] : edit::owned_pins_ordered(document, index, pin.owner))
      taken = taken || record->slot == doc::PinSlot{side, offset};
    if (!taken) free.push_back({side, offset});
  }
  if (free.size() > 2) free.erase(free.begin() + 1, free.end() - 1);
  return free;
}

// The pins of the nested samples' enclosing blocks sent to the far side,
// from the scope holding the blocks (the ports inside turn around) and from
// inside each block (its pin outside moves to the other edge): every wire
// on them is solved in the commit, so a settling pass right after it
// writes nothing in any scope.
TEST(SealScopesBeyond, PinsSentToTheFarSideLeaveEveryScopeSettled) {
  for (const auto& [scopes, side] : {std::pair{3u, 3u}, std::pair{2u, 2u}}) {
    Scene settled = *lowered_scene(doc::fixtures::scale::build_nested_scale(scopes, side));
    auto fixed_point = widget::settle_corners(settled.document);
    ASSERT_TRUE(fixed_point);
    settled.document = std::move(*fixed_point);
    std::vector<doc::BlockId> outer;
    {
      const widget::Drawing d = settled.drawing();
      outer = child_blocks(d.document, d.index, std::nullopt);
    }
    ASSERT_FALSE(outer.empty());
    int moved = 0;
    for (const doc::BlockId block : outer) {
      std::vector<doc::PinId> pins;
      for (const auto& [id, record] : edit::owned_pins_ordered(settled.document, settled.index, block))
        pins.push_back(id);
      for (const doc::PinId pin : pins) {
        for (const doc::PinSlot slot : far_free_slots(settled.document, settled.index, pin)) {
          for (const bool inside : {false, true}) {
            const std::string name =
                fmt::format("{}x{} nested, {} to {} from {}", scopes, side, doc::debug_text(pin),
                            doc::debug_text(slot), inside ? "inside its block" : "outside");
            Scene scene = settled;
            scene.scopes = inside ? BlockPath({block}) : BlockPath();
            ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_pin_snapped(pin, slot); })) << name;
            ASSERT_EQ(scene.document.pin(pin)->slot, slot) << name;
            ++moved;
            const auto again = widget::settling_pass(scene.document);
            EXPECT_FALSE(again) << name << ": the commit left wires unsolved: "
                                << ::testing::PrintToString(editor::testing::narrate(again->ops));
          }
        }
      }
    }
    EXPECT_GT(moved, 8);
  }
}

}  // namespace
}  // namespace quernel::editor::session
