#pragma once
// The editor's tools: one closed vocabulary, each tool with its fixed name
// and the one-word verb under which it opens its gestures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quernel::editor::names {

enum class ToolName : std::uint8_t {
  NewBlock,
  NewArea,
  AddPin,
  AddPort,
  NewImage,
  Icon,
  AddText,
  EditTextBox,
  MovePin,
  RenamePin,
  RetypePin,
  MoveTitle,
  MoveBlockType,
  RenameTitle,
  RenameBlockType,
  Route,
  MoveBlock,
  ResizeBlock,
  EditRoute,
  AddRouteLabel,
  RenameRoute,
  MoveLabel,
  Select,
  SelectPin,
  MultiSelect,
  MultiPinSelect,
  MoveMultiPin,
};

namespace detail {
struct ToolWords {
  std::string_view name;
  std::string_view verb;
};
// Indexed by discriminant, in the enumeration's order.
inline constexpr std::array<ToolWords, 27> TOOL_WORDS{{
    {"NewBlock", "Add"},
    {"NewArea", "Add"},
    {"AddPin", "Add"},
    {"AddPort", "Add"},
    {"NewImage", "Add"},
    {"Icon", "Add"},
    {"AddText", "Add"},
    {"EditTextBox", "Edit"},
    {"MovePin", "Move"},
    {"RenamePin", "Rename"},
    {"RetypePin", "Retype"},
    {"MoveTitle", "Move"},
    {"MoveBlockType", "Move"},
    {"RenameTitle", "Rename"},
    {"RenameBlockType", "Retype"},  // a type label is retyped, not renamed
    {"Route", "Create"},
    {"MoveBlock", "Move"},
    {"ResizeBlock", "Resize"},
    {"EditRoute", "Modify"},
    {"AddRouteLabel", "Add"},
    {"RenameRoute", "Rename"},
    {"MoveLabel", "Move"},
    {"Select", "Edit"},
    {"SelectPin", "Edit"},
    {"MultiSelect", "Edit"},
    {"MultiPinSelect", "Edit"},
    {"MoveMultiPin", "Move"},
}};
static_assert(static_cast<std::size_t>(ToolName::MoveMultiPin) + 1 == TOOL_WORDS.size());
}  // namespace detail

// Every tool, in discriminant order.
inline constexpr std::array<ToolName, detail::TOOL_WORDS.size()> ALL_TOOLS = [] {
  std::array<ToolName, detail::TOOL_WORDS.size()> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<ToolName>(i);
  return out;
}();

// The tool's textual form: its variant name, as in "RenameBlockType".
constexpr std::string_view to_string(ToolName tool) {
  return detail::TOOL_WORDS[static_cast<std::size_t>(tool)].name;
}

// The one word the tool's gestures open under, as in "Retype".
constexpr std::string_view verb(ToolName tool) {
  return detail::TOOL_WORDS[static_cast<std::size_t>(tool)].verb;
}

}  // namespace quernel::editor::names
