// Titles and type labels are hit where they are drawn: one of several lines
// in every row it draws above, across or below its block or area, with and
// without the spatial index; a title of one line exactly where it always
// was.

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/assert.h"
#include "doc/label.h"
#include "editor/render/block.h"
#include "editor/render/label.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/render/title_text.h"
#include "editor/testing/fixture.h"
#include "editor/widget/hit/hit_texts.h"
#include "editor/widget/testing/hit_scene.h"
#include "editor/widget/testing/pointer_print.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::DrawFixture;
using editor::testing::HitScene;
using shape::ShapeId;

constexpr doc::LabelSide SIDES[] = {doc::LabelSide::Top, doc::LabelSide::Center, doc::LabelSide::Bottom};

// Block b1 (150, 300)-(270, 405) and area a1 (450, 300)-(600, 360), far
// enough apart that their titles never meet.
HitScene titled_scene(const doc::Label& block_title, const doc::Label& area_title) {
  doc::Block block;
  block.rect = cells(10, 20, 8, 7);
  block.title = block_title;
  doc::Area area;
  area.rect = cells(30, 20, 10, 4);
  area.title = area_title;
  return HitScene(DocBuilder().put(doc::BlockId{1}, block).put(doc::AreaId{1}, area).build());
}

struct Owner {
  ShapeId id;
  geom::Rect rect;
};

const Owner OWNERS[] = {
    {ShapeId::rect(doc::BlockId{1}), {{150.0f, 300.0f}, {270.0f, 405.0f}}},
    {ShapeId::area(doc::AreaId{1}), {{450.0f, 300.0f}, {600.0f, 360.0f}}},
};

// The one box a label's text is drawn in by `draw` (a title's or a type
// label's routine), as the shape draws it.
template <class Draw>
geom::Rect drawn_box(const geom::Rect& r, const doc::Label& label, Draw&& draw) {
  DrawFixture fx;
  draw(r, render::LabelView::of(label), fx.ctx());
  const auto ops = fx.all<paint::WrappedTextOp>();
  QUERNEL_ASSERT(ops.size() == 1, "a shown label draws one text");
  return ops.front().rect;
}

geom::Rect drawn_title(const geom::Rect& r, const doc::Label& title) {
  return drawn_box(r, title, [](const auto&... args) { render::draw_block_title(args...); });
}

geom::Rect drawn_type(const geom::Rect& r, const doc::Label& type) {
  return drawn_box(r, type, [](const auto&... args) { render::draw_block_type(args...); });
}

// Lines of different widths, the widest in the middle.
std::string lines_of(int n) {
  std::string out;
  for (int k = 0; k < n; ++k) {
    if (k > 0) out += '\n';
    out += "Row " + std::string(static_cast<std::size_t>(2 + (k * 5 + 3) % 9), 'w');
  }
  return out;
}

// Probes a grid around the box a label is drawn in, with and without the
// index: every probe inside it hits the label, none past the padding and the
// slack does. Counts the probes inside into `inside`.
template <class HitsLabel>
void probe_around(HitScene& scene, const geom::Rect& drawn, std::size_t& inside, HitsLabel&& hits_label) {
  const geom::Rect near{{drawn.min.x - 15.0f, drawn.min.y - 6.0f}, {drawn.max.x + 15.0f, drawn.max.y + 6.0f}};
  const geom::Rect swept{{drawn.min.x - 21.0f, drawn.min.y - 9.0f}, {drawn.max.x + 21.0f, drawn.max.y + 9.0f}};
  editor::testing::both_ways(scene, [&](const Drawing& d) {
    std::size_t wrong = 0;
    for (float y = swept.min.y; y <= swept.max.y; y += 3.0f)
      for (float x = swept.min.x; x <= swept.max.x; x += 7.0f) {
        const geom::Pos2 p{x, y};
        const bool hit = hits_label(d, p);
        if (holds(drawn, p)) {
          ++inside;
          if (!hit && ++wrong <= 3) ADD_FAILURE() << "drawn at (" << x << ", " << y << ") but not hit";
        } else if (!holds(near, p) && hit && ++wrong <= 3) {
          ADD_FAILURE() << "hit at (" << x << ", " << y << ") far from the drawn rows";
        }
      }
  });
}

TEST(TitleRows, EveryRowOfATitleIsHitWithAndWithoutTheIndex) {
  DrawFixture fx;
  std::size_t inside = 0;
  for (int n = 1; n <= 15; ++n)
    for (const doc::LabelSide side : SIDES) {
      // Every third title slid right, as far as its shape lets it.
      const float offset = n % 3 == 0 ? 40.0f : 0.0f;
      SCOPED_TRACE(::testing::Message() << n << " lines, side " << static_cast<int>(side) << ", offset " << offset);
      const doc::Label title{lines_of(n), side, doc::FracVal::from_pixels(offset), false};
      HitScene scene = titled_scene(title, title);
      // A block's title and an area's by turns: both are drawn and hit alike.
      const Owner& owner = OWNERS[static_cast<std::size_t>(n) % 2];
      const geom::Rect drawn = drawn_title(owner.rect, title);
      probe_around(scene, drawn, inside,
                   [&](const Drawing& d, geom::Pos2 p) { return title_at_pos(d, p, fx.ctx()) == owner.id; });
    }
  EXPECT_GT(inside, 2000u);
}

TEST(TitleRows, EveryRowOfATypeLabelIsHitWithAndWithoutTheIndex) {
  DrawFixture fx;
  const Owner& owner = OWNERS[0];
  const HitTarget type_of_b1{HitTarget::BlockType{doc::BlockId{1}}};
  std::size_t inside = 0;
  for (int n = 1; n <= 15; ++n)
    for (const doc::LabelSide side : SIDES) {
      const float offset = n % 3 == 0 ? 40.0f : 0.0f;
      SCOPED_TRACE(::testing::Message() << n << " lines, side " << static_cast<int>(side) << ", offset " << offset);
      doc::Block block;
      block.rect = cells(10, 20, 8, 7);
      block.type_label = doc::Label{lines_of(n), side, doc::FracVal::from_pixels(offset), false};
      HitScene scene(DocBuilder().put(doc::BlockId{1}, block).build());
      const geom::Rect drawn = drawn_type(owner.rect, block.type_label);
      probe_around(scene, drawn, inside, [&](const Drawing& d, geom::Pos2 p) {
        return block_type_among(topmost_at(d, p), p, fx.ctx()) == type_of_b1;
      });
    }
  EXPECT_GT(inside, 1000u);
}

// The box one line was hit in before titles were hit by their rows: 15 px
// on its side, whatever the text measures.
bool one_line_holds(const geom::Rect& r, const doc::Label& title, geom::Pos2 pos, DrawFixture& fx) {
  if (title.hidden) return false;
  const float w = fx.recording.text_size(render::shown_title(title.name).text(), fx.theme.fonts[paint::FONT_TITLE]).x;
  const float bw = std::fmax(w + 10.0f, 20.0f);
  const float free = std::fmax(r.width() - w, 0.0f);
  const float centre =
      (r.min.x + r.max.x) / 2.0f + render::clamp_keep_nan(title.offset.to_pixels(), -free / 2.0f, free / 2.0f);
  float top = r.min.y - 15.0f;
  if (title.side == doc::LabelSide::Center) top = (r.min.y + r.max.y) / 2.0f - 7.5f;
  if (title.side == doc::LabelSide::Bottom) top = r.max.y;
  return holds({{centre - bw / 2.0f, top}, {centre + bw / 2.0f, top + 15.0f}}, pos, TEXT_HIT_SLACK);
}

TEST(TitleRows, OneLineTitlesAnswerAsBefore) {
  static const char* const pieces[] = {"W", "i", "@", "ab", "\u2E3B", " ", "\u00E9"};
  std::mt19937 rng(44);
  const auto roll = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  DrawFixture fx;
  std::size_t hits = 0;
  for (int round = 0; round < 24; ++round) {
    const auto random_title = [&] {
      std::string name;
      for (std::uint32_t k = roll(12); k > 0; --k) name += pieces[roll(std::size(pieces))];
      const float offset = static_cast<float>(static_cast<int>(roll(200)) - 100);
      return doc::Label{name, SIDES[roll(3)], doc::FracVal::from_pixels(offset), roll(8) == 0};
    };
    const doc::Label block_title = random_title();
    const doc::Label area_title = random_title();
    HitScene scene = titled_scene(block_title, area_title);
    editor::testing::both_ways(scene, [&](const Drawing& d) {
      for (int k = 0; k < 1500; ++k) {
        const geom::Pos2 p{100.0f + static_cast<float>(roll(5600)) / 10.0f,
                           270.0f + static_cast<float>(roll(1700)) / 10.0f};
        std::optional<ShapeId> before;
        if (one_line_holds(OWNERS[1].rect, area_title, p, fx))
          before = OWNERS[1].id;
        else if (one_line_holds(OWNERS[0].rect, block_title, p, fx))
          before = OWNERS[0].id;
        hits += before.has_value();
        ASSERT_EQ(title_at_pos(d, p, fx.ctx()), before) << "at (" << p.x << ", " << p.y << ")";
      }
    });
  }
  EXPECT_GT(hits, 1000u);
}

}  // namespace
}  // namespace quernel::editor::widget
