#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "editor/render/testing/draw_fixture.h"
#include "editor/render/text_box.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/testing/lent.h"
#include "paint/theme.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::DocBuilder;
using editor::testing::DrawFixture;
using editor::testing::Lent;

doc::Text text_in(std::uint32_t owner, std::string words) {
  doc::Text t;
  t.owner = doc::BlockId{owner};
  t.text = std::move(words);
  return t;
}

// Texts t1 and t2 at the root, t3 inside block b1.
DocBuilder texts(std::string first) {
  DocBuilder b;
  b.block(1, 0, editor::testing::cells(0, 0, 3, 4))
      .put(doc::TextId{1}, text_in(0, std::move(first)))
      .put(doc::TextId{2}, text_in(0, "two"))
      .put(doc::TextId{3}, text_in(1, "inside"));
  return b;
}

TEST(TextExtents, MeasuredWhenMissingOrStale) {
  DrawFixture f;
  Lent lent(texts("hi").build());
  const auto measured = [&](doc::TextId id) { return lent.presentation.extents.valid_for(id, *lent.document.text(id)); };
  EXPECT_FALSE(measured(doc::TextId{1}));

  lent.reading([&](Drawing& d) { d.refresh_text_extents(f.ctx()); });
  ASSERT_TRUE(measured(doc::TextId{1}));
  EXPECT_EQ(*measured(doc::TextId{1}),
            render::measure_box_size(f.theme.fonts[paint::FONT_TITLE], f.recording, "hi", std::nullopt));
  EXPECT_TRUE(measured(doc::TextId{2}));
  // Another scope's text waits for that scope.
  EXPECT_FALSE(measured(doc::TextId{3}));
  const doc::GridSize before = *measured(doc::TextId{1});

  // A later document with a longer line: no one invalidates anything, the
  // changed text alone is measured again and grows; the other keeps its
  // entry.
  lent.document = texts("a much longer single line of text than before").build();
  EXPECT_FALSE(measured(doc::TextId{1}));
  lent.presentation.extents.insert(doc::TextId{2}, *lent.document.text(doc::TextId{2}), {1, 1});
  lent.reading([&](Drawing& d) { d.refresh_text_extents(f.ctx()); });
  ASSERT_TRUE(measured(doc::TextId{1}));
  EXPECT_GT(measured(doc::TextId{1})->w, before.w);
  EXPECT_EQ(*measured(doc::TextId{2}), (doc::GridSize{1, 1}));
}

}  // namespace
}  // namespace quernel::editor::widget
