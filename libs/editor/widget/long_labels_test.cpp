// Labels on rows of their own (a block pin's or a port's name, type and
// tag, a block's type label, a wire's label) are drawn, measured and hit as
// their first thousand characters, however long the record's text: a long
// one would otherwise be shaped whole on every frame and hit test.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/render/shown_line.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/fixture.h"
#include "editor/widget/hit/hit_resolve.h"
#include "editor/widget/scene.h"
#include "editor/widget/testing/hit_scene.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::DrawFixture;
using editor::testing::HitScene;
using H = HitTarget;

std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Distinct long texts, multi-byte characters among them.
std::string long_text(std::string_view word) {
  std::string out;
  while (characters(out) < 3000) (out += word) += " \u00e9\u00e8 ";
  return out;
}

TEST(LongLabels, AreDrawnAndHitAsTheirFirstThousandCharacters) {
  const std::string type = long_text("type-label");
  const std::string wire = long_text("wire");
  doc::Block b1;
  b1.rect = cells(10, 10, 12, 7);
  b1.type_label = doc::Label{type, doc::LabelSide::Bottom, {}, false};
  doc::Block b2;
  b2.rect = cells(40, 10, 4, 4);
  doc::Pin p1;
  p1.owner = doc::BlockId{1};
  p1.slot = {doc::PinSide::East, 0};
  p1.name = long_text("pin-name");
  p1.type_name = long_text("pin-type");
  p1.tag = long_text("pin-tag");
  doc::Pin p2;
  p2.owner = doc::BlockId{2};
  p2.name = "in";
  doc::Pin p10 = p1;
  p10.owner = doc::BlockId{};
  p10.slot = {doc::PinSide::West, 0};
  p10.rect = cells(2, 20, 3, 2);
  p10.name = long_text("port-name");
  p10.type_name = long_text("port-type");
  p10.tag = long_text("port-tag");
  doc::Route r1;
  r1.name = wire;
  r1.from = doc::PinId{1};
  r1.to = doc::PinId{2};
  HitScene scene(DocBuilder()
                     .put(doc::BlockId{1}, b1)
                     .put(doc::BlockId{2}, b2)
                     .put(doc::PinId{1}, p1)
                     .put(doc::PinId{2}, p2)
                     .put(doc::PinId{10}, p10)
                     .put(doc::RouteId{1}, r1)
                     .label(1, 1, 0)
                     .build());
  scene.lay(1, {{23, 11}, {39, 11}});

  DrawFixture fx;
  scene.reading([&](const Drawing& d) { draw_scene(d, fx.ctx()); });
  const std::vector<std::string> drawn = fx.texts();
  for (const std::string& text : drawn) EXPECT_LE(characters(text), 1000u) << text.substr(0, 40);
  for (const std::string* record : std::initializer_list<const std::string*>{&type, &wire, &p1.name.str(), &p1.type_name.str(), &p1.tag.str(), &p10.name.str(), &p10.type_name.str(), &p10.tag.str()}) {
    const std::string shown(render::capped(*record));
    EXPECT_EQ(characters(shown), 1000u);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), shown), drawn.end()) << record->substr(0, 20) << " is drawn cut";
  }

  // The type label's box ends where its shown part does (10 px of padding,
  // 4 px of slack), with and without the index.
  const float w = fx.recording.text_size(std::string(render::capped(type)), fx.theme.fonts[paint::FONT_TYPE]).x;
  editor::testing::both_ways(scene, [&](const Drawing& d) {
    const auto at = [&](float x) { return resolve_at_pos(d, {x, 255 + 15}, fx.ctx()); };
    EXPECT_EQ(at(150 + w + 10 + 3.9f), (H{H::BlockType{doc::BlockId{1}}}));
    EXPECT_EQ(at(150 + w + 10 + 4.5f), std::nullopt);
  });
}

}  // namespace
}  // namespace quernel::editor::widget
