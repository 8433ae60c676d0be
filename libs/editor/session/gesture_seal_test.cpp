#include "editor/session/gesture_seal.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "doc/op_codes.h"
#include "editor/gesture/vacated_rects.h"
#include "editor/path.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/author_wire.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/session/testing/random_picks.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/routing_ride.h"
#include "editor/widget/solve/settle_corners.h"

namespace quernel::editor::gesture {
namespace {

using editor::testing::EditEvents;
using editor::testing::narrate;
using session::Scene;
using shape::ShapeId;
using Lines = std::vector<std::string>;

constexpr doc::BlockId B1{1};

// The fold a seal hands over is the very document its commit folds into.
void expect_fold_of_commit(const Scene& scene, const std::optional<Sealed>& sealed) {
  if (!sealed || !sealed->folded) return;
  const auto next = scene.document.try_apply(sealed->commit);
  ASSERT_TRUE(next);
  EXPECT_TRUE(*sealed->folded == *next);
  EXPECT_EQ(sealed->folded->rev(), next->rev());
  EXPECT_EQ(sealed->folded->ids(), next->ids());
}

// Runs the operation on a drawing of the session with a fresh "Edit"
// gesture, then seals that gesture. `fold` tells whether the seal handed
// over its fold.
template <class Operation>
std::optional<doc::Commit> authored_and_sealed(Scene& scene, Operation&& operation, bool* fold = nullptr) {
  scene.gesture = Gesture::idle(edit::describe::EDIT, scene.read_only);
  {
    widget::Drawing d = scene.drawing();
    operation(d);
  }
  std::optional<Sealed> sealed = seal(scene.document, scene.index, scene.scopes, scene.presentation, scene.gesture);
  expect_fold_of_commit(scene, sealed);
  if (fold != nullptr) *fold = sealed && sealed->folded;
  if (!sealed) return std::nullopt;
  return std::move(sealed->commit);
}

TEST(GestureSeal, NothingAuthoredSealsToNothingAndTouchesNothing) {
  Scene scene = session::two_blocks_with_a_routed_waypoint();
  scene.drawing();
  scene.gesture.allocator.blocks = 7;
  EditEvents events;
  EXPECT_FALSE(seal(scene.document, scene.index, scene.scopes, scene.presentation, scene.gesture));
  EXPECT_TRUE(events.take().empty());
  EXPECT_EQ(scene.gesture.title, edit::describe::Label{edit::describe::Label::Automatic{edit::describe::EDIT}});
  EXPECT_EQ(scene.gesture.allocator.blocks, 7u);
}

TEST(GestureSeal, TheRiderFollowsTheGesturesOwnOpCodesAndStaysOutOfTheLabel) {
  Scene scene = session::two_blocks_with_a_routed_waypoint();
  EditEvents events;
  bool fold = false;
  const auto commit =
      authored_and_sealed(scene, [](widget::Drawing& d) { d.move_shape(ShapeId::rect(B1), {15.0f, 0.0f}); }, &fold);
  ASSERT_TRUE(commit);
  EXPECT_EQ(events.take(), (Lines{"authored move_shape", "authored solve_rider"}));
  EXPECT_TRUE(fold);
  EXPECT_EQ(narrate(commit->ops), (Lines{"block b1 update", "route r5 update"}));
  const std::vector<doc::OpCodes> own{commit->ops.front()};
  EXPECT_EQ(commit->label, edit::describe::Label{edit::describe::Label::Automatic{edit::describe::EDIT}}.describing(
                               scene.index.view(scene.document), own));
  EXPECT_EQ(commit->label, "Edit block \u201Cc\u201D");
  // Idle again, nothing held.
  EXPECT_EQ(scene.gesture.title, edit::describe::Label{edit::describe::Label::Automatic{edit::describe::IDLE}});
  EXPECT_TRUE(scene.gesture.builder.ops.empty());
  EXPECT_FALSE(scene.gesture.stage);
}

TEST(GestureSeal, ARiderThatChangesNoWireDeclines) {
  // A block far from the wire, its new rectangle clear of it too. The
  // wire stores other corners than it is drawn with, so the router lays it
  // anew on every refresh: the rider stores them as drawn, once.
  Scene scene = session::two_blocks_with_a_routed_waypoint();
  ASSERT_TRUE(scene.apply({session::block_in(doc::BlockId{9}, std::nullopt, {{0.0f, 600.0f}, {40.0f, 640.0f}})}));
  EditEvents events;
  const auto far = [](widget::Drawing& d) { d.move_shape(ShapeId::rect(doc::BlockId{9}), {0.0f, 150.0f}); };
  const auto settling = authored_and_sealed(scene, far);
  ASSERT_TRUE(settling);
  EXPECT_EQ(events.take(), (Lines{"authored move_shape", "authored solve_rider"}));
  EXPECT_EQ(narrate(settling->ops), (Lines{"block b9 update", "route r5 update"}));
  ASSERT_TRUE(scene.apply(settling->ops));
  bool fold = true;
  const auto commit = authored_and_sealed(scene, far, &fold);
  ASSERT_TRUE(commit);
  EXPECT_EQ(events.take(), (Lines{"authored move_shape", "declined solve_rider"}));
  // A declined rider folds nothing: the session folds the commit itself.
  EXPECT_FALSE(fold);
  EXPECT_EQ(narrate(commit->ops), (Lines{"block b9 update"}));

  // A gesture holding op-codes while read-only (set after authoring) has
  // its rider withheld and seals what it holds.
  scene.gesture = Gesture::idle(edit::describe::EDIT, false);
  {
    widget::Drawing d = scene.drawing();
    d.move_shape(ShapeId::rect(B1), {15.0f, 0.0f});
  }
  scene.gesture.read_only = true;
  events.take();
  const auto withheld = seal(scene.document, scene.index, scene.scopes, scene.presentation, scene.gesture);
  ASSERT_TRUE(withheld);
  EXPECT_EQ(events.take(), (Lines{"withheld: the session is read-only solve_rider"}));
  EXPECT_EQ(narrate(withheld->commit.ops), (Lines{"block b1 update"}));
  EXPECT_FALSE(withheld->folded);
}


TEST(GestureSeal, TheRiderAppendsWhatItWouldPushOnABuilderOfItsOwn) {
  // The rider pushes onto the gesture's builder while it reads the same
  // op-codes: the commit must be the gesture's own op-codes followed by
  // what a ride over a copy of them pushes onto a builder of its own.
  doc::Document grid = *doc::fixtures::scale::build_scale(6);
  grid = *widget::settle_corners(std::move(grid));
  const Scene start = *session::lowered_scene(grid);
  std::size_t rider_ops = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    editor::testing::RandomPicks picks(seed);
    Scene scene = start;
    scene.gesture = Gesture::idle(edit::describe::EDIT, false);
    {
      widget::Drawing d = scene.drawing();
      const doc::DocView read = d.read();
      std::vector<doc::BlockId> blocks = child_blocks(read.doc, read.index, d.scope());
      std::vector<ShapeId> moved;
      for (int i = 0, n = 1 + picks.pick(3); i < n; ++i) moved.push_back(ShapeId::rect(picks.one_of(blocks)));
      std::ranges::sort(moved);
      moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
      const geom::Vec2 by{picks.cells(-8, 8), picks.cells(-8, 8)};
      if (picks.pick(2) == 0) {
        std::vector<doc::PinId> pins;
        for (const doc::BlockId b : blocks)
          for (const auto& [id, pin] : d.block_pins(b)) pins.push_back(id);
        const doc::PinId from = picks.one_of(pins);
        const doc::PinId to = picks.one_of(pins);
        editor::testing::author_wire(d, from, to, doc::RouteId{scene.document.ids().routes + 1});
      }
      d.move_shapes(moved, by);
    }
    const std::vector<doc::OpCodes> own = scene.gesture.builder.ops;
    ASSERT_FALSE(own.empty());
    const std::vector<geom::Rect> vacated = vacated_rects(own, scene.document);
    doc::CommitBuilder rider;
    widget::routing::ride_on_copy(scene.gesture.read_view(scene.index.view(scene.document)), scene.scopes,
                                  scene.presentation, widget::routing::Trigger{own, vacated}, rider);
    rider_ops += rider.ops.size();
    std::vector<doc::OpCodes> expected = own;
    expected.insert(expected.end(), rider.ops.begin(), rider.ops.end());

    const auto sealed = seal(scene.document, scene.index, scene.scopes, scene.presentation, scene.gesture);
    ASSERT_TRUE(sealed);
    expect_fold_of_commit(scene, sealed);
    EXPECT_EQ(narrate(sealed->commit.ops), narrate(expected));
    EXPECT_TRUE(sealed->commit.ops == expected);
  }
  // The seeds make the rider write.
  EXPECT_GT(rider_ops, 0u);
}

// A commit's label is a short sentence: a moved block, area, port or pin
// whose name runs past 40 characters is quoted as the excerpt a text
// update gets; a shorter name, inner breaks and all, is quoted as it is.
TEST(GestureSeal, TheLabelQuotesALongNameAsItsExcerpt) {
  std::string words;
  for (int i = 0; i < 4000; ++i) words += (i % 7 == 0) ? "wide\n\t " : "wide ";
  struct Name {
    const char* what;
    std::string name;
    std::string quoted;
  };
  const std::vector<Name> names = {
      {"short, breaks kept", " \u00A0Filter\n  II\t", "Filter\n  II"},
      {"forty characters", std::string(39, 'x') + "\u00E9", std::string(39, 'x') + "\u00E9"},
      {"forty-one characters", std::string(41, 'x'), std::string(39, 'x') + "\u2026"},
      {"long, white space joined", words, "wide wide wide wide wide wide wide wide\u2026"},
      {"long, white space joined below the clip", std::string("a").append(50, ' ').append("b"), "a b"},
  };
  const geom::Rect no_body{{0.0f, 0.0f}, {0.0f, 0.0f}};
  for (const Name& n : names) {
    SCOPED_TRACE(n.what);
    doc::Area area;
    area.rect = {{0, 20}, {8, 4}};
    area.title.name = n.name;
    const auto made = Scene::make({
        session::block_in(B1, std::nullopt, {{0.0f, 0.0f}, {60.0f, 105.0f}}),
        doc::op::update(B1, doc::BlockUpdate::Title{doc::LabelUpdate::Name{n.name}}),
        session::pin_at(doc::PinId{3}, B1, n.name, 0, doc::PinSide::East, no_body),
        doc::op::create(doc::AreaId{5}, std::move(area)),
        session::pin_at(doc::PinId{6}, std::nullopt, n.name, 0, doc::PinSide::West, {{300.0f, 0.0f}, {345.0f, 30.0f}}),
    });
    ASSERT_TRUE(made);
    struct Commit {
      const char* kind;
      std::function<void(widget::Drawing&)> operation;
    };
    const Commit commits[] = {
        {"block", [](widget::Drawing& d) { d.move_shape(ShapeId::rect(B1), {15.0f, 0.0f}); }},
        {"area", [](widget::Drawing& d) { d.move_shape(ShapeId::area(doc::AreaId{5}), {0.0f, 15.0f}); }},
        {"pin", [](widget::Drawing& d) { d.move_shape(ShapeId::port(doc::PinId{6}), {0.0f, 15.0f}); }},
        {"pin", [](widget::Drawing& d) { d.move_pin_snapped(doc::PinId{3}, {doc::PinSide::East, 1}); }},
    };
    for (const Commit& c : commits) {
      Scene scene = *made;
      const auto commit = authored_and_sealed(scene, c.operation);
      ASSERT_TRUE(commit) << c.kind;
      EXPECT_EQ(commit->label, fmt::format("Edit {} \u201C{}\u201D", c.kind, n.quoted));
    }
  }
}

}  // namespace
}  // namespace quernel::editor::gesture
