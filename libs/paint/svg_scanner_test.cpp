/*
 * Tests that SvgScanner yields only start tags, in document order, counts each piece of broken
 * markup once and reads on after it, and expands only the predefined entities and valid character
 * references in attribute values.
 */
#include "paint/svg_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quernel::paint {
namespace {

// Drains the scanner; the error count is written only when a place for it is given.
std::vector<std::string> tag_names(std::string_view text, std::size_t* errors = nullptr) {
  SvgScanner scanner(text);
  std::vector<std::string> names;
  while (auto tag = scanner.next()) names.emplace_back(tag->name);
  if (errors) *errors = scanner.errors();
  return names;
}

TEST(SvgScanner, ReadsStartTagsAndPassesOverTheRest) {
  std::size_t errors = 0;
  const auto names = tag_names(
      "<?xml version='1.0'?><!DOCTYPE svg PUBLIC \"-//x//y\" \"a>b\"><svg><!-- <no/> --><g>"
      "text<![CDATA[ <no> ]]><rect/></g></svg>",
      &errors);
  EXPECT_EQ(names, (std::vector<std::string>{"svg", "g", "rect"}));
  EXPECT_EQ(errors, 0u);
}

TEST(SvgScanner, CountsBrokenMarkupAndGoesOn) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
    std::size_t errors;
  };
  // Unquoted values, a name with no space before it, or a bare '<' are each skipped with one
  // error, and the later <b> is still read; a comment, processing instruction, CDATA section,
  // declaration, tag or quoted value left open runs to the end of the text.
  const Case cases[] = {
      {"<a x=1><b>", {"b"}, 1},
      {"< a><b>", {"b"}, 1},
      {"<a x><b>", {"b"}, 1},
      {"<a x=\"1\"y=\"2\"><b>", {"b"}, 1},
      {"<!-- never closed <b>", {}, 1},
      {"<?pi never closed <b>", {}, 1},
      {"<![CDATA[ never closed <b>", {}, 1},
      {"<!DOCTYPE x [ <b> ", {}, 1},
      {"<a", {}, 1},
      {"<a x=\"never closed><b>", {}, 1},
      {"<", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t errors = 0;
    EXPECT_EQ(tag_names(c.text, &errors), c.names);
    EXPECT_EQ(errors, c.errors);
  }
}

TEST(SvgScanner, ExpandsOnlyPredefinedEntitiesAndCharacterReferences) {
  // In c, &nbsp; is not predefined, &#0; and &#xD800; are not XML characters, &#99999999; exceeds
  // 0x10FFFF, and the last '&' has no ';'.
  SvgScanner scanner(
      "<t a=\"&lt;&gt;&amp;&quot;&apos;\" b='&#65;&#x42;&#x1F600;' c=\"&nbsp;&#0;&#xD800;&#99999999;&\" d=\"x\" d=\"y\">");
  const auto tag = scanner.next();
  ASSERT_TRUE(tag);
  // Both attributes named d are kept, so five attributes, not four.
  ASSERT_EQ(tag->attributes.size(), 5u);
  EXPECT_EQ(*tag->attribute("a"), "<>&\"'");
  EXPECT_EQ(*tag->attribute("b"), "AB\xF0\x9F\x98\x80");
  EXPECT_EQ(*tag->attribute("c"), "&nbsp;&#0;&#xD800;&#99999999;&");  // kept as written
  EXPECT_EQ(*tag->attribute("d"), "y");  // the last of a repeated name
  EXPECT_EQ(tag->attribute("e"), nullptr);
}

}  // namespace
}  // namespace quernel::paint
