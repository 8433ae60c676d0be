/*
 * Checks line and column numbering on a text with an empty line, including offsets on a line feed
 * and just past the end.
 */
#include "json/error.h"

#include <string>

#include <gtest/gtest.h>

namespace quernel::json {
namespace {

TEST(ErrorPosition, CountsLinesFromOneAndColumnsThroughTheByte) {
  const std::string text = "ab\ncd\n\nef";
  EXPECT_EQ(position_of(text, 0), (Position{1, 1}));
  EXPECT_EQ(position_of(text, 2), (Position{1, 3}));  // the line feed ends line 1
  EXPECT_EQ(position_of(text, 3), (Position{2, 1}));
  EXPECT_EQ(position_of(text, 6), (Position{3, 1}));
  EXPECT_EQ(position_of(text, 8), (Position{4, 2}));
  EXPECT_EQ(position_of(text, 9), (Position{4, 3}));  // just past the end
  EXPECT_EQ(position_of("", 0), (Position{1, 1}));
  const Error error{.message = "bad", .offset = 3, .position = {2, 1}};
  EXPECT_EQ(display_text(error), "bad at line 2 column 1");
}

}  // namespace
}  // namespace quernel::json
