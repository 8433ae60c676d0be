#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "editor/testing/fixture.h"
#include "editor/widget/align/align_candidates.h"
#include "editor/widget/align/align_guides.h"
#include "editor/widget/align/align_snap.h"
#include "editor/widget/testing/hit_scene.h"
#include "editor/widget/testing/pointer_print.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::both_ways;
using editor::testing::HitScene;
using editor::testing::screen_rect;
using shape::ShapeId;
using Guides = std::vector<Guide>;
using Lines = std::vector<Candidate>;

constexpr auto V = GuideAxis::Vertical;
constexpr auto Hz = GuideAxis::Horizontal;
constexpr auto EDGE = CandidateKind::Edge;
constexpr auto CENTRE = CandidateKind::Center;
constexpr auto ROW = CandidateKind::PinRow;
constexpr doc::PinSide E = doc::PinSide::East;

const doc::AssetHash PICTURE = doc::Asset::svg(doc::SharedBytes::copy_of("<svg/>")).hash();

Guide seg(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

DocBuilder& image(DocBuilder& b, std::uint32_t id, float x0, float y0, float x1, float y1) {
  doc::Image i;
  i.asset = PICTURE;
  i.rect = screen_rect(x0, y0, x1, y1);
  return b.put(doc::ImageId{id}, i);
}

// The two blocks most cases drag between: b1 (0, 0)-(45, 60) and b2
// (90, 150)-(135, 210).
HitScene two_blocks() { return HitScene(DocBuilder().block(1, 0, cells(0, 0, 3, 4)).block(2, 0, cells(6, 10, 3, 4)).build()); }

// Blocks (0, 0)-(45, 150) and (300, 0)-(345, 150) with pins p1 and p2 on
// their East edges at the given slots.
HitScene pinned_pair(std::uint32_t slot1, std::uint32_t slot2) {
  return HitScene(DocBuilder()
                      .block(1, 0, cells(0, 0, 3, 10))
                      .block(2, 0, cells(20, 0, 3, 10))
                      .pin(1, 1, {E, slot1})
                      .pin(2, 2, {E, slot2})
                      .build());
}

Lines lines_of(const Drawing& d, ShapeId id, geom::Vec2 offset = {}) {
  Lines out;
  shape_candidates(id, *d.shape(id), offset, out);
  return out;
}

TEST(AlignCandidates, EachKindOffersItsLines) {
  doc::Block iconed;
  iconed.rect = cells(20, 20, 4, 4);
  iconed.icon = doc::Icon{PICTURE, screen_rect(315, 315, 345, 345)};
  doc::Text text;
  text.pos = {7, 7};
  DocBuilder b;
  b.block(1, 0, cells(0, 0, 3, 10))
      .pin(1, 1, {E, 1})
      .pin(2, 1, {doc::PinSide::West, 0})
      .pin(10, 0, {E, 0}, "", cells(1, 1, 2, 2))
      .put(doc::BlockId{2}, iconed)
      .put(doc::TextId{1}, text)
      .area(1, 0);
  image(b, 1, 0, 0, 25, 25);
  HitScene scene(b.build());
  both_ways(scene, [&](const Drawing& d) {

    // A block: edges, centres, then a row per pin at the middle of its stub;
    // moved by the offset.
    EXPECT_EQ(lines_of(d, ShapeId::rect({1}), {10, 0}),
              (Lines{{10, 0, 150, EDGE, V}, {55, 0, 150, EDGE, V}, {0, 10, 55, EDGE, Hz}, {150, 10, 55, EDGE, Hz},
                     {32.5f, 0, 150, CENTRE, V}, {75, 10, 55, CENTRE, Hz}, {75, 62.5f, 62.5f, ROW, Hz},
                     {30, 2.5f, 2.5f, ROW, Hz}}));
    // A port East and not flipped faces left: its row's point is left of it.
    // Then its two ends; no vertical row.
    EXPECT_EQ(lines_of(d, ShapeId::port({10})),
              (Lines{{30, 7.5f, 7.5f, ROW, Hz}, {15, 15, 45, EDGE, V}, {45, 15, 45, EDGE, V}}));
    // A text box: its corner only.
    EXPECT_EQ(lines_of(d, ShapeId::text({1})), (Lines{{105, 105, 105, EDGE, V}, {105, 105, 105, EDGE, Hz}}));
    // An image and an icon: their centres only.
    EXPECT_EQ(lines_of(d, ShapeId::image({1})), (Lines{{12.5f, 12.5f, 12.5f, CENTRE, V}, {12.5f, 12.5f, 12.5f, CENTRE, Hz}}));
    EXPECT_EQ(lines_of(d, ShapeId::icon({2})), (Lines{{330, 330, 330, CENTRE, V}, {330, 330, 330, CENTRE, Hz}}));
    // An area: a block's lines without rows.
    EXPECT_EQ(lines_of(d, ShapeId::area({1})).size(), 6u);

    // The still lines: blocks, ports, texts, images, areas; never icons.
    const Lines still = still_candidates(d, std::vector{ShapeId::rect({1})});
    EXPECT_EQ(still.size(), 6u + 3u + 2u + 2u + 6u);
    for (const Candidate& c : still) EXPECT_FALSE(c.pos == 330.0f && c.lo == 330.0f) << "an icon's centre";
  });
}

TEST(AlignGuides, DraggedBlocksMeetStillOnes) {
  HitScene scene = two_blocks();
  both_ways(scene, [&](const Drawing& d) {
    const std::vector b1{ShapeId::rect({1})};
    // Left edges, right edges, then centres, in the order found.
    EXPECT_EQ(shape_drag_guides(d, b1, {90, 0}), (Guides{seg(90, 0, 90, 210), seg(135, 0, 135, 210), seg(112.5f, 0, 112.5f, 210)}));
    EXPECT_EQ(shape_drag_guides(d, b1, {7, 0}), Guides{});
    EXPECT_EQ(shape_drag_guides(d, std::vector{ShapeId::rect({9})}, {90, 0}), Guides{}) << "not in the scope";
  });

  // Of different widths, only the centres can meet.
  HitScene widths(DocBuilder().block(1, 0, cells(0, 0, 2, 4)).block(2, 0, cells(5, 10, 5, 4)).build());
  both_ways(widths, [&](const Drawing& w) {
    EXPECT_EQ(shape_drag_guides(w, std::vector{ShapeId::rect({1})}, {97.5f, 0}), (Guides{seg(112.5f, 0, 112.5f, 210)}));
  });
}

TEST(AlignGuides, PinRowsWidenTheCentreGuideTheyShare) {
  HitScene scene = pinned_pair(1, 1);
  both_ways(scene, [&](const Drawing& d) {
    EXPECT_EQ(shape_drag_guides(d, std::vector{ShapeId::rect({1})}, {100, 0}),
              (Guides{seg(100, 0, 345, 0), seg(100, 150, 345, 150), seg(100, 75, 352.5f, 75)}));
  });
}

TEST(AlignGuides, PicturesAndTextBoxes) {
  // An icon dragged in place meets its own block's centres.
  doc::Block iconed;
  iconed.rect = cells(0, 0, 4, 4);
  iconed.icon = doc::Icon{PICTURE, screen_rect(15, 15, 45, 45)};
  HitScene icon(DocBuilder().put(doc::BlockId{1}, iconed).build());
  both_ways(icon, [&](const Drawing& d) {
    EXPECT_EQ(shape_drag_guides(d, std::vector{ShapeId::icon({1})}, {0, 0}),
              (Guides{seg(30, 0, 30, 60), seg(0, 30, 60, 30)}));
  });

  // An image's centre onto a block's.
  DocBuilder b;
  b.block(1, 0, cells(7, 7, 2, 4));
  image(b, 1, 0, 0, 25, 25);
  HitScene pictured(b.build());
  both_ways(pictured, [&](const Drawing& d) {
    EXPECT_EQ(shape_drag_guides(d, std::vector{ShapeId::image({1})}, {107.5f, 122.5f}),
              (Guides{seg(120, 105, 120, 165), seg(105, 135, 135, 135)}));
  });

  // A text box offers its corner, not its right edge.
  doc::Text text;
  text.pos = {7, 7};
  text.text = "a few words";
  HitScene texted(DocBuilder().put(doc::TextId{1}, text).block(1, 0, cells(0, 20, 3, 4)).build());
  both_ways(texted, [&](const Drawing& d) {
    const std::vector b1{ShapeId::rect({1})};
    EXPECT_EQ(shape_drag_guides(d, b1, {105, 0}), (Guides{seg(105, 105, 105, 360)}));
    const float right = d.shape(ShapeId::text({1}))->gui_rect().max.x;
    ASSERT_NE(right, 105.0f);
    EXPECT_EQ(shape_drag_guides(d, b1, {right, 0}), Guides{});
  });
}

TEST(AlignGuides, ResizedRectangles) {
  HitScene scene = two_blocks();
  both_ways(scene, [&](const Drawing& d) {
    const ShapeId b1 = ShapeId::rect({1});
    EXPECT_EQ(resize_guides(d, b1, {{0, 0}, {90, 45}}), (Guides{seg(90, 0, 90, 210)}));
    EXPECT_EQ(resize_guides(d, b1, {{0, 0}, {52, 45}}), Guides{});
    // The same rectangle as a text box offers nothing; as a port, its two
    // ends only, so its top no longer meets b2's bottom at y = 210.
    EXPECT_EQ(resize_guides(d, ShapeId::text({1}), {{0, 0}, {90, 45}}), Guides{});
    EXPECT_EQ(resize_guides(d, ShapeId::image({1}), {{90, 210}, {100, 220}}),
              (Guides{seg(90, 150, 90, 220), seg(90, 210, 135, 210)}));
    EXPECT_EQ(resize_guides(d, ShapeId::port({1}), {{90, 210}, {100, 220}}), (Guides{seg(90, 150, 90, 220)}));
  });
}

TEST(AlignGuides, DraggedPinsMeetOtherPinRows) {
  HitScene scene = pinned_pair(0, 2);
  both_ways(scene, [&](const Drawing& d) {
    const std::vector p1{doc::PinId{1}};
    const std::vector to_slot2{edit::PinPlacement{doc::PinId{1}, {E, 2}}};
    EXPECT_EQ(pin_drag_guides(d, to_slot2, p1), (Guides{seg(52.5f, 120, 352.5f, 120)}));
    // Not excluded, the dragged pin's present row stands still too.
    const std::vector in_place{edit::PinPlacement{doc::PinId{1}, {E, 0}}};
    EXPECT_EQ(pin_drag_guides(d, in_place, std::vector<doc::PinId>{}), (Guides{seg(52.5f, 30, 52.5f, 30)}));
    EXPECT_EQ(pin_drag_guides(d, in_place, p1), Guides{});
    // The target side's stub: West of the block.
    const std::vector west{edit::PinPlacement{doc::PinId{1}, {doc::PinSide::West, 2}}};
    EXPECT_EQ(pin_drag_guides(d, west, p1), (Guides{seg(-7.5f, 120, 352.5f, 120)}));
    const std::vector absent{edit::PinPlacement{doc::PinId{7}, {E, 2}}};
    EXPECT_EQ(pin_drag_guides(d, absent, p1), Guides{});
  });
}

TEST(AlignGuides, PinRowsBelowAShortBlockAreStillLines) {
  // b2 (300, 0)-(345, 60) is too short for p2 at slot 5: its row is 255.
  HitScene scene(DocBuilder()
                     .block(1, 0, cells(0, 0, 3, 10))
                     .block(2, 0, cells(20, 0, 3, 4))
                     .pin(1, 1, {E, 0})
                     .pin(2, 2, {E, 5})
                     .build());
  both_ways(scene, [&](const Drawing& d) {
    EXPECT_EQ(pin_drag_guides(d, std::vector{edit::PinPlacement{doc::PinId{1}, {E, 5}}}, std::vector{doc::PinId{1}}),
              (Guides{seg(52.5f, 255, 352.5f, 255)}));
  });
}

TEST(AlignGuides, APredictionIsReadEvenWhereTheIndexIsStale) {
  HitScene scene = two_blocks();
  scene.indexed(true);
  // The gesture moves b2 to (300, 0)-(345, 60), level with b1; the index
  // still has it where the committed document does, far below.
  Drawing author = scene.drawing();
  author.move_shape(ShapeId::rect({2}), {210, -150});
  const Drawing d = scene.drawing();
  ASSERT_EQ(d.shape(ShapeId::rect({2}))->gui_rect(), (geom::Rect{{300, 0}, {345, 60}}));
  EXPECT_EQ(shape_drag_guides(d, std::vector{ShapeId::rect({1})}, {0, 0}),
            (Guides{seg(0, 0, 345, 0), seg(0, 60, 345, 60), seg(0, 30, 345, 30)}));
}

TEST(AlignGuides, MatchingTolerancesAndMerging) {
  struct Case {
    const char* what;
    Lines moving;
    Lines still;
    Guides expected;
  };
  const std::vector<Case> cases = {
      {"0.49 apart match", {{10, 0, 5, EDGE, V}}, {{10.49f, 20, 30, EDGE, V}}, {seg(10, 0, 10, 30)}},
      {"0.5 apart do not", {{10, 0, 5, EDGE, V}}, {{10.5f, 20, 30, EDGE, V}}, {}},
      {"an edge never meets a centre", {{10, 0, 5, EDGE, V}}, {{10, 20, 30, CENTRE, V}}, {}},
      {"nor a line of the other axis", {{10, 0, 5, EDGE, V}}, {{10, 20, 30, EDGE, Hz}}, {}},
      {"kinds on one line merge, at the first line's place",
       {{10, 0, 5, EDGE, V}, {10.2f, 20, 30, CENTRE, V}},
       {{10, 40, 50, EDGE, V}, {10, 60, 70, CENTRE, V}},
       {seg(10, 0, 10, 70)}},
      {"a NaN bound yields", {{10, std::nanf(""), 5, EDGE, V}}, {{10, 20, std::nanf(""), EDGE, V}}, {seg(10, 20, 10, 5)}},
      {"a NaN line matches nothing", {{std::nanf(""), 0, 5, EDGE, V}}, {{10, 20, 30, EDGE, V}}, {}},
      {"no still lines", {{10, 0, 5, EDGE, V}}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(match_guides(c.moving, c.still), c.expected) << c.what;
}

// The matching rule word for word: every pair in order, each match looking
// for its guide afresh. The module's own answer must not differ from it,
// however many lines it sorts first.
Guides plain_match(const Lines& moving, const Lines& still) {
  struct Open {
    GuideAxis axis;
    float pos, lo, hi;
  };
  std::vector<Open> open;
  for (const Candidate& m : moving)
    for (const Candidate& s : still) {
      if (m.axis != s.axis || m.kind != s.kind || !(std::fabs(m.pos - s.pos) < 0.5f)) continue;
      const float lo = std::fmin(m.lo, s.lo);
      const float hi = std::fmax(m.hi, s.hi);
      Open* g = nullptr;
      for (Open& o : open)
        if (o.axis == m.axis && std::fabs(o.pos - m.pos) < 0.5f) {
          g = &o;
          break;
        }
      if (g == nullptr) {
        open.push_back({m.axis, m.pos, lo, hi});
      } else {
        g->lo = std::fmin(g->lo, lo);
        g->hi = std::fmax(g->hi, hi);
      }
    }
  Guides out;
  for (const Open& g : open)
    out.push_back(g.axis == V ? seg(g.pos, g.lo, g.pos, g.hi) : seg(g.lo, g.pos, g.hi, g.pos));
  return out;
}

// Lines on a coarse lattice of positions, so that many coincide or fall
// within the tolerance of one another, of every kind and axis.
Lines lattice_lines(std::uint32_t count, std::uint32_t seed) {
  Lines out;
  std::uint32_t x = seed;
  for (std::uint32_t i = 0; i < count; ++i) {
    x = x * 1664525u + 1013904223u;
    const float pos = static_cast<float>((x >> 8) % 40) * 0.25f;
    const float lo = static_cast<float>((x >> 16) % 100);
    out.push_back({pos, lo, lo + static_cast<float>((x >> 24) % 50), static_cast<CandidateKind>((x >> 4) % 3),
                   static_cast<GuideAxis>((x >> 6) % 2)});
  }
  return out;
}

TEST(AlignGuides, ManyMovingLinesMatchAsFewDo) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const Lines moving = lattice_lines(seed * 10, seed);
    const Lines still = lattice_lines(200, seed + 100);
    EXPECT_EQ(match_guides(moving, still), plain_match(moving, still)) << "seed " << seed;
  }
}

TEST(AlignSnap, DragOffsetsSnapToTheNearestLine) {
  DocBuilder b;
  b.block(1, 0, cells(7, 7, 2, 4));
  image(b, 1, 0, 0, 20, 20);
  HitScene scene(b.build());
  both_ways(scene, [&](const Drawing& d) {
    const std::vector i1{ShapeId::image({1})};
    // The image's centre 3 px short of the block's (120, 135) on both axes.
    EXPECT_EQ(snap_drag_offset(d, i1, {107, 122}), (geom::Vec2{110, 125}));
    EXPECT_EQ(snap_drag_offset(d, i1, {1000, 1000}), (geom::Vec2{1000, 1000}));
    // 6 px snaps, 6.01 does not.
    EXPECT_EQ(snap_drag_offset(d, i1, {104, 1000}), (geom::Vec2{110, 1000}));
    EXPECT_EQ(snap_drag_offset(d, i1, {103.99f, 1000}), (geom::Vec2{103.99f, 1000}));
    EXPECT_EQ(snap_drag_offset(d, i1, {116, 1000}), (geom::Vec2{110, 1000}));
    const geom::Vec2 nan = snap_drag_offset(d, i1, {std::nanf(""), 1000});
    EXPECT_TRUE(std::isnan(nan.x));
    EXPECT_EQ(snap_drag_offset(d, std::vector{ShapeId::image({9})}, {107, 122}), (geom::Vec2{107, 122})) << "nothing dragged";
  });
}

TEST(AlignSnap, TiesGoToTheFirstPairFound) {
  // Still centres at x = 100 (i1) and 106 (i2); i3's centre is at x = 10
  // and i4's at x = 16, far below.
  DocBuilder b;
  image(b, 1, 90, 0, 110, 20);
  image(b, 2, 96, 200, 116, 220);
  image(b, 3, 0, 500, 20, 520);
  image(b, 4, 6, 600, 26, 620);
  HitScene scene(b.build());
  both_ways(scene, [&](const Drawing& d) {
    // i3 at 103: 3 px from both still centres; the first in scope order.
    EXPECT_EQ(snap_drag_offset(d, std::vector{ShapeId::image({3})}, {93, 0}).x, 90.0f);
    // i3 at 97 (+3 to i1) and i4 at 103 (-3 to i1): the first dragged shape.
    EXPECT_EQ(snap_drag_offset(d, std::vector{ShapeId::image({3}), ShapeId::image({4})}, {87, 0}).x, 90.0f);
    EXPECT_EQ(snap_drag_offset(d, std::vector{ShapeId::image({4}), ShapeId::image({3})}, {87, 0}).x, 84.0f);
  });
}

TEST(AlignSnap, ManyDraggedShapesSnapAsFewDo) {
  // 60 images dragged against 60 others, centres on a 6 px lattice, so that
  // an offset of 3 px leaves every moving centre between two equally near
  // still ones: every answer equals the first nearest pair found in order.
  DocBuilder b;
  std::uint32_t x = 7;
  std::vector<ShapeId> dragged;
  for (std::uint32_t id = 1; id <= 120; ++id) {
    x = x * 1664525u + 1013904223u;
    const float cx = static_cast<float>((x >> 8) % 40) * 6.0f;
    const float cy = static_cast<float>((x >> 18) % 40) * 6.0f;
    image(b, id, cx - 10, cy - 10, cx + 10, cy + 10);
    if (id % 2 == 0) dragged.push_back(ShapeId::image({id}));
  }
  HitScene scene(b.build());
  both_ways(scene, [&](const Drawing& d) {
    for (const geom::Vec2 offset : {geom::Vec2{3, -3}, geom::Vec2{-3, 3}, geom::Vec2{0, 0}, geom::Vec2{1.5f, 40}}) {
      const Lines moving = moving_candidates(d, dragged, offset);
      const Lines still = still_candidates(d, dragged);
      ASSERT_EQ(moving.size(), 120u);
      std::optional<float> best[2];
      for (const Candidate& m : moving)
        for (const Candidate& s : still) {
          if (m.axis != s.axis || m.kind != s.kind) continue;
          const float dd = s.pos - m.pos;
          auto& slot = best[static_cast<int>(m.axis)];
          if (std::fabs(dd) <= 6.0f && (!slot || std::fabs(dd) < std::fabs(*slot))) slot = dd;
        }
      const geom::Vec2 expected{best[0] ? offset.x + *best[0] : offset.x, best[1] ? offset.y + *best[1] : offset.y};
      EXPECT_EQ(snap_drag_offset(d, dragged, offset), expected);
    }
  });
}

TEST(AlignSnap, ResizedCornersSnapToEdgesOnly) {
  DocBuilder b;
  b.block(1, 0, cells(0, 0, 3, 4));
  image(b, 1, 200, 200, 220, 220);
  HitScene scene(b.build());
  both_ways(scene, [&](const Drawing& d) {
    const ShapeId i1 = ShapeId::image({1});
    EXPECT_EQ(snap_resize_corner(d, i1, {42, 500}), (geom::Pos2{45, 500}));
    EXPECT_EQ(snap_resize_corner(d, i1, {1000, 1000}), (geom::Pos2{1000, 1000}));
    EXPECT_EQ(snap_resize_corner(d, i1, {51, 54}), (geom::Pos2{45, 60}));
    // The block's centre (22.5, 30) does not pull a corner.
    EXPECT_EQ(snap_resize_corner(d, i1, {23, 500}), (geom::Pos2{23, 500}));
    // The resized shape's own edges do not either.
    EXPECT_EQ(snap_resize_corner(d, ShapeId::rect({1}), {42, 500}), (geom::Pos2{42, 500}));
  });
}

}  // namespace
}  // namespace quernel::editor::widget
