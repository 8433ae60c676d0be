// The cap on how much of a one-row label is shown, counted in characters.

#include "editor/render/shown_line.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/render/text.h"

namespace quernel::editor {
namespace {

TEST(ShownLine, CapsAtTheCountInCharacters) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t shown_bytes;
  };
  const std::vector<Case> cases = {
      {"empty", "", 0},
      {"exactly the cap", std::string(1000, 'x'), 1000},
      {"one past the cap", std::string(1001, 'x'), 1000},
      {"characters, not bytes", std::string(3000, 'x').replace(0, 2, "\u00e9"), 1001},
      {"line feeds count", std::string(600, '\n') + std::string(600, 'y'), 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(render::capped(c.text), c.text.substr(0, c.shown_bytes)) << c.what;
  // A first line is looked for in the shown part only.
  EXPECT_EQ(render::first_line(std::string(2000, 'z') + "\nnext"), std::string(1000, 'z'));
}

}  // namespace
}  // namespace quernel::editor
