#pragma once
// The tool band: its eight fixed slots, and which band tool shows as active
// while any tool is in use.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/names/tool_name.h"

namespace quernel::editor::names {

struct BandSlot {
  // A one-sentence instruction for using the tool, where it needs one.
  std::optional<std::string_view> hint;
  ToolName tool;
  // Sorts the band into runs: 0 selection, 1 blocks, pins and wires,
  // 2 ports, texts, areas and images.
  std::uint8_t group;
};

inline constexpr std::array<BandSlot, 8> BAND{{
    {std::nullopt, ToolName::Select, 0},
    {"Click one corner of the block, then the other", ToolName::NewBlock, 1},
    {"Click a point beside a block to add a pin there", ToolName::AddPin, 1},
    {"Click a pin or port, then the one to route it to", ToolName::Route, 1},
    {"Click on the canvas to add a port", ToolName::AddPort, 2},
    {"Click where the text should start", ToolName::AddText, 2},
    {"Drag on the canvas to draw an area", ToolName::NewArea, 2},
    {std::nullopt, ToolName::NewImage, 2},
}};

namespace detail {
// One bit per discriminant for the tools standing on the band.
inline constexpr std::uint32_t BAND_MASK = [] {
  std::uint32_t mask = 0;
  for (const BandSlot& slot : BAND) mask |= std::uint32_t{1} << static_cast<unsigned>(slot.tool);
  return mask;
}();
static_assert(ALL_TOOLS.size() <= 32, "the band mask holds one bit per tool");
}  // namespace detail

// A band tool shows as itself; every other tool is reached through the
// selection and shows as `Select`.
constexpr ToolName displayed_tool(ToolName tool) {
  return (detail::BAND_MASK >> static_cast<unsigned>(tool)) & 1u ? tool : ToolName::Select;
}

}  // namespace quernel::editor::names
