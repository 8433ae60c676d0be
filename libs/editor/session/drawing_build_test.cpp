// The drawing's acts for building a document in code (areas, pins with
// their names and directions, images, icons), each gesture sealed and folded
// by the session: what each makes, and that each answers none when it made
// nothing.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "editor/edit/assets_image.h"
#include "editor/session/scene.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::session {
namespace {

using editor::testing::cells;
using editor::testing::committed;
using editor::testing::DocBuilder;
using editor::testing::editing;
using editor::testing::EditEvents;
using editor::testing::scene_over;
using editor::testing::sealed;
using widget::Drawing;
using widget::NewPin;
using Lines = std::vector<std::string>;

// Shorthand for the two pin sides these tests place pins on.
constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;

// One SVG payload used by both the image and the icon below, so both refer to the same asset hash
// and the document files it once.
const doc::Asset PICTURE = doc::Asset::svg(doc::SharedBytes::copy_of(std::string_view("<svg viewBox='0 0 4 2'/>")));

// b1 at the root, b2 locked, b3 inside b1; pin p4 on b1 at West 0.
doc::Document three_blocks() {
  // block takes an id, a parent id (0 for the root) and a rect in cells; with ids 1 to 4 in use,
  // the next pin minted is p5.
  return DocBuilder()
      .block(1, 0, cells(0, 0, 8, 7))
      .locked_block(2, 0, cells(20, 0, 8, 7))
      .block(3, 1, cells(10, 0, 4, 4))
      .pin(4, 1, {W, 0}, "p4")
      .build();
}

TEST(DrawingBuild, PinsTakeTheirNameDirectionTagAndBody) {
  Scene scene = scene_over(three_blocks());
  // Collects what each add_pin answers, in call order, to set beside the ops the commit reports.
  std::vector<std::optional<doc::PinId>> made;
  EXPECT_EQ(committed(scene,
                      [&](Drawing& d) {
                        made.push_back(d.add_pin(
                            NewPin{.block = doc::BlockId{1}, .slot = {E, 1}, .name = "y", .dir = doc::PinDir::Output}));
                        made.push_back(d.add_pin(NewPin{.block = doc::BlockId{1},
                                                        .slot = {W, 1},
                                                        .name = "in",
                                                        .dir = doc::PinDir::Input,
                                                        .tag = "J1",
                                                        .body = geom::Rect{{30.0f, 60.0f}, {120.0f, 90.0f}}}));
                        // With doc::ROOT as the block, the pin is owned by the root itself, as the
                        // last check shows.
                        made.push_back(d.add_pin(NewPin{.block = doc::ROOT, .slot = {W, 0}, .name = "vcc"}));
                      }),
            (Lines{"pin p5 create", "pin p6 create", "pin p7 create"}));
  // Ids follow on from p4 in call order, one for each add_pin that succeeds.
  EXPECT_EQ(made, (std::vector<std::optional<doc::PinId>>{doc::PinId{5}, doc::PinId{6}, doc::PinId{7}}));
  const doc::Pin& y = *scene.document.pin(doc::PinId{5});
  EXPECT_EQ(y.owner, doc::BlockId{1});
  EXPECT_EQ(y.name, "y");
  // A pin made without a tag gets an empty one.
  EXPECT_EQ(y.tag, "");
  EXPECT_EQ(y.dir, doc::PinDir::Output);
  EXPECT_EQ(y.slot, (doc::PinSlot{E, 1}));
  // East bodies end at the magnified interior's right edge, 4 x 8 cells.
  EXPECT_EQ(y.rect, cells(27, 12, 5, 2));
  const doc::Pin& in = *scene.document.pin(doc::PinId{6});
  EXPECT_EQ(in.tag, "J1");
  EXPECT_EQ(in.dir, doc::PinDir::Input);
  // The given body is snapped to cells: with 15-pixel cells, {30, 60} lands on cell (2, 4) and
  // {120, 90} on (8, 6), hence 6 by 2.
  EXPECT_EQ(in.rect, cells(2, 4, 6, 2));
  EXPECT_EQ(scene.document.pin(doc::PinId{7})->owner, doc::ROOT);
}

TEST(DrawingBuild, APinIsRefusedOnALockedOrAbsentBlockOrATakenSlot) {
  Scene scene = scene_over(three_blocks());
  EditEvents events;
  std::vector<std::optional<doc::PinId>> made;
  EXPECT_EQ(committed(scene,
                      [&](Drawing& d) {
                        // Refused in turn: b2 is locked, b9 is not in the document, and b1's West
                        // 0 slot already holds p4.
                        made.push_back(d.add_pin(NewPin{.block = doc::BlockId{2}, .slot = {W, 0}, .name = "a"}));
                        made.push_back(d.add_pin(NewPin{.block = doc::BlockId{9}, .slot = {W, 0}, .name = "b"}));
                        made.push_back(d.add_pin(NewPin{.block = doc::BlockId{1}, .slot = {W, 0}, .name = "c"}));
                      }),
            Lines{});
  // Each refusal answers nullopt and commits nothing, while the events record one decline per
  // call.
  EXPECT_EQ(made, (std::vector<std::optional<doc::PinId>>{std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(events.take(), (Lines{"declined add_pin", "declined add_pin", "declined add_pin"}));

  // A slot a pin made earlier in the same gesture holds is taken too.
  EXPECT_EQ(committed(scene,
                      [&](Drawing& d) {
                        d.add_pin(NewPin{.block = doc::BlockId{1}, .slot = {E, 0}, .name = "first"});
                        // The second add_pin sees the slot the first filled earlier in the same
                        // gesture; p5 is still the next id after the three refusals above.
                        made.push_back(d.add_pin(NewPin{.block = doc::BlockId{1}, .slot = {E, 0}, .name = "again"}));
                      }),
            (Lines{"pin p5 create"}));
  EXPECT_EQ(made.back(), std::nullopt);
}

TEST(DrawingBuild, AreasImagesAndIconsLandInTheScope) {
  // The scope is b1, so what this gesture adds is owned by b1 and not by the root.
  Scene scene = scene_over(three_blocks(), {doc::BlockId{1}});
  std::optional<doc::AreaId> area;
  std::optional<doc::ImageId> image;
  bool icon = false;
  editing(scene, [&](Drawing& d) {
    area = d.add_area({10.0f, 10.0f}, {100.0f, 70.0f});
    image = d.add_image(PICTURE, edit::Placement::Dragged{geom::Rect{{12.5f, 30.0f}, {112.5f, 80.0f}}});
    icon = d.set_icon(doc::BlockId{3}, PICTURE);
  });
  sealed(scene);
  ASSERT_EQ(area, doc::AreaId{1});
  const doc::Area& a = *scene.document.area(*area);
  EXPECT_EQ(a.owner, doc::BlockId{1});
  // With 15-pixel cells, the corners {10, 10} and {100, 70} go to the nearest cells (1, 1) and (7,
  // 5), giving the 6 by 4 area.
  EXPECT_EQ(a.rect, cells(1, 1, 6, 4));
  EXPECT_EQ(a.title.name, "Untitled");
  ASSERT_EQ(image, doc::ImageId{1});
  const doc::Image& i = *scene.document.image(*image);
  EXPECT_EQ(i.owner, doc::BlockId{1});
  EXPECT_EQ(i.asset, PICTURE.hash());
  // The dragged image keeps its width of exactly 100 pixels.
  EXPECT_EQ(i.rect.size.w.to_pixels(), 100.0f);
  EXPECT_TRUE(icon);
  EXPECT_EQ(scene.document.block(doc::BlockId{3})->icon.asset, PICTURE.hash());
  EXPECT_EQ(scene.document.content().assets.size(), 1u) << "one payload for both";

  // The same icon again changes nothing; a picture no document files makes nothing.
  const doc::Asset not_utf8 = doc::Asset::svg(doc::SharedBytes::copy_of(std::string_view("<svg>\xFF</svg>")));
  editing(scene, [&](Drawing& d) {
    icon = d.set_icon(doc::BlockId{3}, PICTURE);
    image = d.add_image(not_utf8, edit::Placement::Dragged{geom::Rect{{0.0f, 0.0f}, {10.0f, 10.0f}}});
  });
  EXPECT_FALSE(icon);
  EXPECT_EQ(image, std::nullopt);
  // Sealing this gesture yields no ops at all.
  EXPECT_EQ(sealed(scene), Lines{});
}

TEST(DrawingBuild, ALockedScopeTakesNoAreaAndAReadOnlySessionNothing) {
  EditEvents events;
  // The scope is the locked b2: add_area is refused, while add_image still files the asset and
  // creates i1.
  Scene locked = scene_over(three_blocks(), {doc::BlockId{2}});
  // Seeded with an id so the test sees add_area overwrite it with nullopt.
  std::optional<doc::AreaId> area = doc::AreaId{7};
  std::optional<doc::ImageId> image;
  const Lines made = committed(locked, [&](Drawing& d) {
    area = d.add_area({0.0f, 0.0f}, {30.0f, 30.0f});
    // Pictures consult no lock, as text boxes do not.
    image = d.add_image(PICTURE, edit::Placement::Clicked{{150.0f, 75.0f}, {40.0f, 20.0f}});
  });
  // The asset's record comes before the image that names it.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[0].starts_with("asset ")) << made[0];
  EXPECT_EQ(made[1], "image i1 create");
  EXPECT_EQ(area, std::nullopt);
  EXPECT_EQ(image, doc::ImageId{1});
  // Drains the locked gesture's events so the read-only check below sees only its own.
  events.take();

  Scene read_only = scene_over(three_blocks());
  read_only.read_only = true;
  // Each seed must be overwritten by its call, proving that nothing slipped through.
  std::optional<doc::PinId> pin = doc::PinId{1};
  bool icon = true;
  EXPECT_EQ(committed(read_only,
                      [&](Drawing& d) {
                        area = d.add_area({0.0f, 0.0f}, {30.0f, 30.0f});
                        pin = d.add_pin(NewPin{.block = doc::BlockId{1}, .slot = {E, 0}, .name = "y"});
                        image = d.add_image(PICTURE, edit::Placement::Clicked{{0.0f, 0.0f}, {1.0f, 1.0f}});
                        icon = d.set_icon(doc::BlockId{1}, PICTURE);
                      }),
            Lines{});
  EXPECT_EQ(area, std::nullopt);
  EXPECT_EQ(pin, std::nullopt);
  EXPECT_EQ(image, std::nullopt);
  EXPECT_FALSE(icon);
  EXPECT_EQ(events.take(), (Lines{"withheld: the session is read-only add_area",
                                  "withheld: the session is read-only add_pin",
                                  "withheld: the session is read-only add_image",
                                  "withheld: the session is read-only set_icon"}));
}

}  // namespace
}  // namespace quernel::editor::session
