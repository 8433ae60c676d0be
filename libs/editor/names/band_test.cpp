/*
 * Checks the band's fixed slots field by field, and that displayed_tool sends every tool to a band
 * tool: band tools to themselves, all others to Select.
 */
#include "editor/names/band.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace quernel::editor::names {
namespace {

// A linear scan that matches on the tool alone, apart from the bit mask that displayed_tool reads,
// so the two are checked against each other.
bool on_band(ToolName tool) {
  return std::any_of(BAND.begin(), BAND.end(), [&](const BandSlot& s) { return s.tool == tool; });
}

TEST(Band, SlotsInOrderWithGroupsAndHints) {
  struct Row {
    ToolName tool;
    unsigned group;
    std::optional<std::string_view> hint;
  };
  const Row expected[] = {
      {ToolName::Select, 0, std::nullopt},
      {ToolName::NewBlock, 1, "Click one corner of the block, then the other"},
      {ToolName::AddPin, 1, "Click a point beside a block to add a pin there"},
      {ToolName::Route, 1, "Click a pin or port, then the one to route it to"},
      {ToolName::AddPort, 2, "Click on the canvas to add a port"},
      {ToolName::AddText, 2, "Click where the text should start"},
      {ToolName::NewArea, 2, "Drag on the canvas to draw an area"},
      {ToolName::NewImage, 2, std::nullopt},
  };
  // The sizes are checked first so the loop below never indexes past either array.
  ASSERT_EQ(BAND.size(), std::size(expected));
  for (std::size_t i = 0; i < BAND.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(BAND[i].tool, expected[i].tool);
    EXPECT_EQ(BAND[i].group, expected[i].group);
    EXPECT_EQ(BAND[i].hint, expected[i].hint);
  }
}

TEST(Band, EveryToolIsShownAsABandToolAndBandToolsAsThemselves) {
  for (const BandSlot& slot : BAND) EXPECT_EQ(displayed_tool(slot.tool), slot.tool) << to_string(slot.tool);
  // Going over every tool catches a tool added without a slot, which must still show as Select, a
  // tool that is on the band.
  for (const ToolName tool : ALL_TOOLS) {
    const ToolName shown = displayed_tool(tool);
    EXPECT_TRUE(on_band(shown)) << to_string(tool);
    if (!on_band(tool)) {
      EXPECT_EQ(shown, ToolName::Select) << to_string(tool);
    }
  }
  // Usable where a constant is needed.
  static_assert(displayed_tool(ToolName::MoveMultiPin) == ToolName::Select);
  // Compiles only because displayed_tool and the band mask are both constexpr.
  static_assert(displayed_tool(ToolName::NewImage) == ToolName::NewImage);
}

}  // namespace
}  // namespace quernel::editor::names
