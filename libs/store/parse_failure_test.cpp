#include "store/parse_failure.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::store {
namespace {

TEST(SpanAt, CountsWholeLinesThenTheColumn) {
  const std::string text = std::string(9, 'a') + "\n" + std::string(19, 'b') + "\n" + "ccccc";
  struct Case {
    size_t line;
    size_t column;
    SourceSpan span;
  };
  const std::vector<Case> cases = {
      {3, 5, {34, 1}},   // the two lines before take 10 and 20 bytes
      {1, 1, {0, 1}},
      {1, 0, {0, 1}},    // column 0 names the line's start
      {2, 20, {29, 1}},  // the line feed ending line 2
      {3, 6, {35, 0}},   // just past the last byte
      {3, 99, {35, 0}},
      {9, 1, {35, 0}},   // lines past the end stop at the end
      {1, std::numeric_limits<size_t>::max(), {35, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(span_at(text, c.line, c.column), c.span) << c.line << ":" << c.column;
  }
  EXPECT_EQ(span_at("", 1, 1), (SourceSpan{0, 0}));
}

}  // namespace
}  // namespace quernel::store
