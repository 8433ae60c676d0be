/*
 * Tests that titles are cut by characters, not bytes: a 1000-character name is kept whole, a
 * longer one becomes its first 999 characters and an ellipsis. A block title drawn from a very
 * long name draws and measures only that cut text.
 */
#include "editor/render/title_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/render/block.h"
#include "editor/render/testing/draw_fixture.h"

namespace quernel::editor {
namespace {

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(ShownTitle, CutsPastTheCapInCharacters) {
  struct Case {
    const char* what;
    std::string name;
    std::string shown;
  };
  // The last case is 1200 characters; 999 of them are 499 "a\n" pairs and one more "a".
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"short", "Controller", "Controller"},
      {"exactly the cap", std::string(1000, 'x'), std::string(1000, 'x')},
      {"one past the cap", std::string(1001, 'x'), std::string(999, 'x') + "\u2026"},
      {"characters, not bytes", repeat("\u00e9", 1000), repeat("\u00e9", 1000)},
      {"four-byte characters past the cap", repeat("\U0001F600", 1200), repeat("\U0001F600", 999) + "\u2026"},
      {"line feeds count as characters", repeat("a\n", 600), repeat("a\n", 499) + "a\u2026"},
  };
  for (const Case& c : cases) {
    const render::ShownTitle shown = render::shown_title(c.name);
    EXPECT_EQ(shown.text(), c.shown) << c.what;
    // A cut is made exactly when the shown text differs from the name.
    EXPECT_EQ(shown.cut.has_value(), c.name != c.shown) << c.what;
  }
}

TEST(ShownTitle, DrawnAndMeasuredCut) {
  testing::DrawFixture f;
  const std::string name = repeat("long title ", 1'000'000);
  doc::Label label;
  label.name = name;
  label.offset = doc::FracVal::from_pixels(40.0f);
  const geom::Rect r{{0, 0}, {90, 60}};
  render::draw_block_title(r, render::LabelView::of(label), f.ctx());
  // The name is ASCII, so its first 999 bytes are its first 999 characters.
  const std::string shown = name.substr(0, 999) + "\u2026";
  ASSERT_EQ(f.texts(), std::vector<std::string>{shown});
  // Wider than the block: centred whatever its offset, at the shown width.
  const float w = f.recording.text_size(shown, f.theme.fonts[paint::FONT_TITLE]).x;
  const geom::Rect box = *f.box_of(shown);
  EXPECT_FLOAT_EQ(box.width(), w);
  // The centre is 45, half the 90-wide block, even though the label's offset is 40.
  EXPECT_FLOAT_EQ((box.min.x + box.max.x) / 2.0f, 45.0f);
}

}  // namespace
}  // namespace quernel::editor
