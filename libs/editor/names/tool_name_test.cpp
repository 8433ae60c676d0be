/*
 * Checks the tool vocabulary against a hand-written table and checks that every verb is exactly
 * one word when split on Unicode white space. TOOLS gives, for each tool in discriminant order,
 * its name, its verb and the tool that displayed_tool reports for it. The words splitter serves
 * only the verb test, which first proves the splitter on non-ASCII spaces before trusting its
 * counts.
 */
#include "editor/names/tool_name.h"

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "editor/names/band.h"
#include "base/debug_text.h"
#include "base/utf8.h"
#include "paint/unicode.h"

namespace quernel::editor::names {
namespace {

// In TOOLS, `shown` is Select for most rows; only NewBlock, NewArea, AddPin, AddPort, NewImage,
// AddText and Route show themselves.
struct ToolRow {
  ToolName tool;
  std::string_view name;
  std::string_view verb;
  ToolName shown;
};

// The whole vocabulary in discriminant order: name, verb, band tool shown.
constexpr ToolRow TOOLS[] = {
    {ToolName::NewBlock, "NewBlock", "Add", ToolName::NewBlock},
    {ToolName::NewArea, "NewArea", "Add", ToolName::NewArea},
    {ToolName::AddPin, "AddPin", "Add", ToolName::AddPin},
    {ToolName::AddPort, "AddPort", "Add", ToolName::AddPort},
    {ToolName::NewImage, "NewImage", "Add", ToolName::NewImage},
    {ToolName::Icon, "Icon", "Add", ToolName::Select},
    {ToolName::AddText, "AddText", "Add", ToolName::AddText},
    {ToolName::EditTextBox, "EditTextBox", "Edit", ToolName::Select},
    {ToolName::MovePin, "MovePin", "Move", ToolName::Select},
    {ToolName::RenamePin, "RenamePin", "Rename", ToolName::Select},
    {ToolName::RetypePin, "RetypePin", "Retype", ToolName::Select},
    {ToolName::MoveTitle, "MoveTitle", "Move", ToolName::Select},
    {ToolName::MoveBlockType, "MoveBlockType", "Move", ToolName::Select},
    {ToolName::RenameTitle, "RenameTitle", "Rename", ToolName::Select},
    {ToolName::RenameBlockType, "RenameBlockType", "Retype", ToolName::Select},
    {ToolName::Route, "Route", "Create", ToolName::Route},
    {ToolName::MoveBlock, "MoveBlock", "Move", ToolName::Select},
    {ToolName::ResizeBlock, "ResizeBlock", "Resize", ToolName::Select},
    {ToolName::EditRoute, "EditRoute", "Modify", ToolName::Select},
    {ToolName::AddRouteLabel, "AddRouteLabel", "Add", ToolName::Select},
    {ToolName::RenameRoute, "RenameRoute", "Rename", ToolName::Select},
    {ToolName::MoveLabel, "MoveLabel", "Move", ToolName::Select},
    {ToolName::Select, "Select", "Edit", ToolName::Select},
    {ToolName::SelectPin, "SelectPin", "Edit", ToolName::Select},
    {ToolName::MultiSelect, "MultiSelect", "Edit", ToolName::Select},
    {ToolName::MultiPinSelect, "MultiPinSelect", "Edit", ToolName::Select},
    {ToolName::MoveMultiPin, "MoveMultiPin", "Move", ToolName::Select},
};

// The pieces of a text between runs of Unicode white space.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string piece;
  // The loop steps by decoded code point, since d.length is the byte length of the UTF-8 sequence
  // at i. A two-byte space such as U+00A0 is therefore dropped whole and never cuts a piece in the
  // middle of a sequence.
  for (std::size_t i = 0; i < text.size();) {
    const base::Decoded d = base::decode_utf8(text, i);
    if (paint::is_white_space(d.ch)) {
      if (!piece.empty()) out.push_back(std::move(piece));
      // A moved-from string has unspecified contents, so it is cleared before reuse. The empty
      // check above keeps a run of several spaces from producing empty pieces.
      piece.clear();
    } else {
      piece.append(text.substr(i, d.length));
    }
    i += d.length;
  }
  // Text that ends without white space leaves its last piece here.
  if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

TEST(ToolName, NamesVerbsAndDisplayedToolsInDiscriminantOrder) {
  // This is an ASSERT, not an EXPECT, so that indexing ALL_TOOLS by i below never runs past either
  // array.
  ASSERT_EQ(std::size(TOOLS), ALL_TOOLS.size());
  static_assert(sizeof(ToolName) == 1);
  for (std::size_t i = 0; i < std::size(TOOLS); ++i) {
    const ToolRow& row = TOOLS[i];
    SCOPED_TRACE(row.name);
    // Row i must hold discriminant i, so two rows swapped in TOOLS fail here even when their names
    // and verbs agree.
    EXPECT_EQ(static_cast<std::size_t>(row.tool), i);
    EXPECT_EQ(ALL_TOOLS[i], row.tool);
    EXPECT_EQ(to_string(row.tool), row.name);
    EXPECT_EQ(verb(row.tool), row.verb);
    EXPECT_EQ(displayed_tool(row.tool), row.shown);
  }
}

TEST(ToolName, EveryVerbIsOneWord) {
  // The splitter itself must see Unicode white space, not only ASCII.
  ASSERT_EQ(words("Re\u00A0name"), (std::vector<std::string>{"Re", "name"}));
  ASSERT_EQ(words(" Add\u3000"), (std::vector<std::string>{"Add"}));
  for (const ToolName tool : ALL_TOOLS) {
    // An empty verb gives zero words and fails, just as a verb of two words does.
    EXPECT_EQ(words(verb(tool)).size(), 1u)
        << fmt::format("{} opens gestures under {}", to_string(tool), base::debug_quote(verb(tool)));
  }
}

}  // namespace
}  // namespace quernel::editor::names
