// Preview frames on one view are independent of one another: each frame
// draws what the same frame draws on a fresh view over the committed
// document, whatever frames came before it, so the last frame of a
// whole-cell drag draws what its commit then draws.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/assert.h"
#include "doc/pin_slot.h"
#include "editor/path.h"
#include "editor/session/scene.h"
#include "editor/session/scene_scale.h"
#include "editor/session/testing/drawn_lines.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/settle_corners.h"
#include "geom/grid.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

// One drag frame: each move pairs a shape with its whole offset from where it stands, not a step
// from the frame before.
struct Drag {
  std::vector<widget::Move> moves;
};
// One resize frame: each entry pairs a shape with the rect it is supposed to take, read by
// `describe` as min and max corners.
struct Resize {
  std::vector<widget::Supposed> resizes;
};
struct PinDrag {
  doc::PinId pin;
  doc::PinSlot slot;
};
// Several pins moved in one frame, each to its own slot.
struct PinDrags {
  std::vector<std::pair<doc::PinId, doc::PinSlot>> slots;
};
using Frame = std::variant<Drag, Resize, PinDrag, PinDrags>;

// Hands the frame to the Drawing's matching suppose call; the results of the drag and pin-drag
// calls are dropped because only the view's presentation and re-solved wires are compared
// afterwards.
void show(widget::Drawing& d, const Frame& frame) {
  std::visit(
      [&](const auto& f) {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, Drag>) (void)d.suppose_drag(f.moves);
        if constexpr (std::is_same_v<F, Resize>) d.suppose_resize(f.resizes);
        if constexpr (std::is_same_v<F, PinDrag>) (void)d.suppose_pin_drag(f.pin, f.slot);
        if constexpr (std::is_same_v<F, PinDrags>) d.suppose_pin_drags(f.slots);
      },
      frame);
}

// Text for failure messages, such as "drag b2 by (-30, 15)"; the last branch covers PinDrags, the
// only alternative left in the variant.
std::string describe(const Frame& frame) {
  return std::visit(
      [](const auto& f) -> std::string {
        using F = std::decay_t<decltype(f)>;
        std::string out;
        if constexpr (std::is_same_v<F, Drag>) {
          out = "drag";
          for (const auto& [id, by] : f.moves) out += fmt::format(" b{} by ({}, {})", id.number(), by.x, by.y);
        } else if constexpr (std::is_same_v<F, Resize>) {
          out = "resize";
          for (const auto& [id, r] : f.resizes)
            out += fmt::format(" b{} to ({}, {})-({}, {})", id.number(), r.min.x, r.min.y, r.max.x, r.max.y);
        } else if constexpr (std::is_same_v<F, PinDrag>) {
          out = fmt::format("pin drag p{} to {}", f.pin.value, doc::debug_text(f.slot));
        } else {
          out = "pin drags";
          for (const auto& [pin, slot] : f.slots) out += fmt::format(" p{} to {}", pin.value, doc::debug_text(slot));
        }
        return out;
      },
      frame);
}

// A wire's drawing in cells: its start, then each edge's end.
std::string cells_of(const presentation::RouteGeometry& g) {
  std::string out;
  // Each pixel point goes to whole cells, so messages name wires in grid cells rather than pixels.
  for (const geom::Pos2 p : g.points())
    out += fmt::format("({},{})", geom::grid::cells_of<std::int64_t>(p.x), geom::grid::cells_of<std::int64_t>(p.y));
  return out;
}

using editor::testing::drawn_lines;
using editor::testing::Stroke;

Scene settled_grid(std::uint64_t side) {
  Scene scene = *scale_scene(side);
  auto fixed_point = widget::settle_corners(scene.document);
  // An assert rather than ASSERT_TRUE, since gtest's fatal assertions only work in functions that
  // return void.
  QUERNEL_ASSERT(fixed_point.has_value(), "the sample settles");
  scene.document = std::move(*fixed_point);
  (void)scene.drawing();
  return scene;
}

// The frame drawn on a fresh view of its own, as the first frame.
struct Alone {
  // Each wire's geometry as the frame alone draws it, keyed by wire.
  std::unordered_map<doc::RouteId, presentation::RouteGeometry> geometry;
  // The wires that frame re-solved, compared as a whole vector, so their order counts too.
  std::vector<doc::RouteId> resolved;
};
// Copies `start`, so the frame is the first one shown on a view of its own.
Alone alone(const Scene& start, const Frame& frame) {
  Scene scene = start;
  widget::Drawing d = scene.drawing();
  show(d, frame);
  return {d.presentation.routes.geometry, d.resolved_routes};
}

// Every wire whose geometry differs from the frame drawn alone, with both
// drawings in cells.
std::vector<std::string> differences(const widget::Drawing& d, const Alone& expected) {
  std::vector<std::string> out;
  const auto& mine = d.presentation.routes.geometry;
  for (const auto& [id, g] : expected.geometry) {
    const auto it = mine.find(id);
    if (it == mine.end()) {
      out.push_back(fmt::format("r{} missing", id.value));
    } else if (!(it->second == g)) {
      out.push_back(fmt::format("r{} draws {} (crossings {}), alone {} (crossings {})", id.value,
                                cells_of(it->second), it->second.crossings.size(), cells_of(g), g.crossings.size()));
    }
  }
  // Wires this view draws that the lone frame does not.
  for (const auto& [id, g] : mine)
    if (!expected.geometry.contains(id)) out.push_back(fmt::format("r{} should not be drawn", id.value));
  // One entry for the whole re-solved list, not one per wire.
  if (d.resolved_routes != expected.resolved) out.push_back("the re-solved wires differ");
  return out;
}

// Shows the frames in order on one view of `start`: each draws what it
// draws alone. When the last is a drag by whole cells, its commit then
// draws every wire of the scope as that frame drew it.
void frames_on_one_view(const Scene& start, const std::vector<Frame>& frames, const std::string& name) {
  Scene scene = start;
  std::vector<doc::RouteId> wires;
  std::vector<std::vector<Stroke>> last;
  std::vector<std::string> last_cells;
  {
    // A single view for every frame: the point is that nothing a frame leaves behind reaches the
    // next.
    widget::Drawing view = scene.drawing();
    std::string so_far;
    for (const Frame& frame : frames) {
      // Grows to, for example, "drag b2 by (-30, 15), then drag b2 by (-30, 30)", naming every
      // frame shown so far.
      so_far += (so_far.empty() ? "" : ", then ") + describe(frame);
      show(view, frame);
      // Each frame is checked against a fresh view showing only that frame, so frames before it
      // must leave no trace.
      const std::vector<std::string> diffs = differences(view, alone(start, frame));
      EXPECT_TRUE(diffs.empty()) << name << ": " << so_far << " draws otherwise than its last frame alone: "
                                 << ::testing::PrintToString(diffs);
    }
    // Taken inside the block, while the view still holds the last frame's geometry; the cell
    // strings are kept only for messages.
    wires = view.scope_route_ids();
    for (const doc::RouteId id : wires) {
      last.push_back(drawn_lines(*view.presentation.route(id)));
      last_cells.push_back(cells_of(*view.presentation.route(id)));
    }
  }
  // Only a trailing drag is committed; after a trailing resize or pin drag the frame checks are
  // all there is.
  const Drag* drag = std::get_if<Drag>(&frames.back());
  if (drag == nullptr) return;
  std::vector<ShapeId> shapes;
  for (const auto& [id, by] : drag->moves) shapes.push_back(id);
  // Every shape is committed by the first move's offset; the drags built in this file give all
  // their moves the same offset.
  const geom::Vec2 by = drag->moves.front().second;
  // Inside this void helper a failed ASSERT returns from the helper only, not from the calling
  // test.
  ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(shapes, by); })) << name;
  (void)scene.drawing();
  for (std::size_t i = 0; i < wires.size(); ++i) {
    const presentation::RouteGeometry& committed = *scene.presentation.route(wires[i]);
    EXPECT_EQ(drawn_lines(committed), last[i])
        << name << ": r" << wires[i].value << " is committed as " << cells_of(committed)
        << " where the last frame drew " << last_cells[i];
  }
}

// One block dragged by (x, y) pixels; callers pass multiples of 15, the whole-cell steps the other
// tests use.
Frame drag(std::uint32_t block, float x, float y) { return Drag{{{ShapeId::rect(doc::BlockId{block}), {x, y}}}}; }

TEST(PreviewFrames, AnEarlierFrameLeavesNoDetourInALaterOne) {
  const Scene grid = settled_grid(3);
  // The frames below are drawn in block 1's scope, where settled_grid leaves the grid.
  ASSERT_EQ(grid.scopes.last(), doc::BlockId{1});
  // b2 first dragged a cell less far down, r2 laid around where it stood.
  frames_on_one_view(grid, {drag(2, -30.0f, 15.0f), drag(2, -30.0f, 30.0f)}, "b2 down by one cell, then two");
  // Back to where it stands, which draws the wires as they are.
  frames_on_one_view(grid, {drag(2, -30.0f, 15.0f), drag(2, 0.0f, 0.0f)}, "b2 away and back");
  // b5 one cell aside, then home: the second frame must undo everything the first drew.
  frames_on_one_view(grid, {drag(5, -15.0f, 0.0f), drag(5, 0.0f, 0.0f)}, "b5 away and back");
  frames_on_one_view(grid, {drag(5, -15.0f, 0.0f), drag(5, 0.0f, 0.0f), drag(5, -15.0f, 0.0f)},
                     "b5 away, back and away");

  // A direct check beside the helper: b2 away and home on one view draws r2 in the same cells as a
  // view that never previewed.
  Scene scene = grid;
  widget::Drawing view = scene.drawing();
  show(view, drag(2, -30.0f, 15.0f));
  show(view, drag(2, 0.0f, 0.0f));
  const presentation::RouteGeometry back = *view.presentation.route(doc::RouteId{2});
  Scene rest = grid;
  (void)rest.drawing();
  EXPECT_EQ(cells_of(back), cells_of(*rest.presentation.route(doc::RouteId{2})))
      << "a drag back to where the block stands draws r2 as it lies";
}

// Resize and pin-drag frames: the frame before is forgotten too.
TEST(PreviewFrames, ResizeAndPinDragFramesForgetTheFrameBefore) {
  const Scene grid = settled_grid(3);
  Scene scene = grid;
  // Read only to get b2's rect and pins, from which the frames are built.
  const widget::Drawing d = scene.drawing();
  const ShapeId b2 = ShapeId::rect(doc::BlockId{2});
  const geom::Rect at = d.shape(b2)->gui_rect();
  const auto pins = d.block_pins(doc::BlockId{2});
  ASSERT_FALSE(pins.empty());
  const doc::PinId pin = pins.front().first;
  // The max corner 45 px further out on each axis, the min corner kept; `kept` shows b2 at its own
  // rect, so after `grown` it must draw the wires as they lie.
  const Frame grown = Resize{{{b2, {at.min, {at.max.x + 45.0f, at.max.y + 45.0f}}}}};
  const Frame kept = Resize{{{b2, at}}};
  const Frame slot3 = PinDrag{pin, {doc::PinSide::East, 3}};
  const Frame slot0 = PinDrag{pin, {doc::PinSide::West, 0}};
  // If b2 has a single pin, front and back are that same pin, sent to two slots in one frame.
  const Frame both = PinDrags{{{pin, {doc::PinSide::East, 2}}, {pins.back().first, {doc::PinSide::West, 4}}}};
  frames_on_one_view(grid, {grown, kept}, "b2 grown, then as it is");
  frames_on_one_view(grid, {drag(2, -30.0f, 15.0f), grown}, "b2 dragged, then grown");
  frames_on_one_view(grid, {slot3, slot0}, "a pin to slot 3, then to slot 0");
  frames_on_one_view(grid, {both, drag(2, -30.0f, 30.0f)}, "two pins dragged, then b2");
  // Ends on a whole-cell drag, so the commit is checked after four kinds of frame.
  frames_on_one_view(grid, {grown, slot3, both, drag(2, 15.0f, 0.0f)}, "every kind, then a drag");
}

// Random frames of every kind on one view of a settled grid: each frame
// draws what it draws alone, and the last, a whole-cell drag, draws what
// its commit draws.
TEST(PreviewFrames, RandomFramesOnOneViewDrawWhatEachDrawsAlone) {
  struct Run {
    std::uint64_t side;
    int sequences;
  };
  for (const Run run : {Run{3, 12}, Run{10, 8}}) {
    const Scene grid = settled_grid(run.side);
    std::vector<doc::BlockId> blocks;
    std::vector<doc::PinId> pins;
    std::vector<geom::Rect> rects;
    {
      Scene scene = grid;
      const widget::Drawing d = scene.drawing();
      const doc::DocView read = d.read();
      blocks = child_blocks(read.doc, read.index, d.scope());
      for (const doc::BlockId b : blocks) {
        rects.push_back(d.shape(ShapeId::rect(b))->gui_rect());
        for (const auto& [id, pin] : d.block_pins(b)) pins.push_back(id);
      }
    }
    ASSERT_FALSE(blocks.empty());
    ASSERT_FALSE(pins.empty());
    // A fixed seed per grid side, so a failing sequence replays the same way.
    std::mt19937 rng(static_cast<std::uint32_t>(0x5eed + run.side));
    // Both bounds are inclusive, as uniform_int_distribution draws them.
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto cells = [&](int lo, int hi) { return geom::grid::cells_to_px(pick(lo, hi)); };
    // The block a sequence works on; a drag may take a neighbour along.
    for (int s = 0; s < run.sequences; ++s) {
      const std::size_t b = static_cast<std::size_t>(pick(0, static_cast<int>(blocks.size()) - 1));
      // Wraps to the first block; with a single block `other` is `b`, and a drag may list the same
      // shape twice.
      const std::size_t other = (b + 1) % blocks.size();
      const auto random_drag = [&](bool whole_cells) {
        // Whole-cell offsets run -3 to 3 cells per axis; the others are any pixel count from -50
        // to 50, which only frames ever show, since the commit is always a whole-cell drag.
        const geom::Vec2 by = whole_cells ? geom::Vec2{cells(-3, 3), cells(-3, 3)}
                                          : geom::Vec2{static_cast<float>(pick(-50, 50)), static_cast<float>(pick(-50, 50))};
        Drag out{{{ShapeId::rect(blocks[b]), by}}};
        // One drag in four takes the neighbour along by the same offset.
        if (pick(0, 3) == 0) out.moves.emplace_back(ShapeId::rect(blocks[other]), by);
        return out;
      };
      const auto random_slot = [&] {
        return doc::PinSlot{pick(0, 1) == 0 ? doc::PinSide::East : doc::PinSide::West,
                            static_cast<std::uint32_t>(pick(0, 5))};
      };
      const auto random_pin = [&] { return pins[static_cast<std::size_t>(pick(0, static_cast<int>(pins.size()) - 1))]; };
      std::vector<Frame> frames;
      // Two to five random frames; the whole-cell drag added after them makes three to six.
      const int count = pick(2, 5);
      for (int f = 0; f < count; ++f) {
        // Drags take two draws of five, and resize, one pin and two pins take one each.
        switch (pick(0, 4)) {
          case 0:
          case 1:
            frames.push_back(random_drag(pick(0, 1) == 0));
            break;
          case 2: {
            // Resizes start from the block's rect as the grid stands, since every sequence starts
            // from `grid`.
            const geom::Rect& r = rects[b];
            // The max corner moves by -1 to 3 cells, but never closer than 30 px to the min
            // corner, which stays put.
            const geom::Pos2 max{std::max(r.max.x + cells(-1, 3), r.min.x + 30.0f),
                                 std::max(r.max.y + cells(-1, 3), r.min.y + 30.0f)};
            frames.push_back(Resize{{{ShapeId::rect(blocks[b]), {r.min, max}}}});
            break;
          }
          case 3:
            frames.push_back(PinDrag{random_pin(), random_slot()});
            break;
          default:
            // The two draws may pick the same pin, or the same slot for two pins.
            frames.push_back(PinDrags{{{random_pin(), random_slot()}, {random_pin(), random_slot()}}});
            break;
        }
      }
      // Always last, so frames_on_one_view commits it and compares the commit with the frame.
      frames.push_back(random_drag(true));
      frames_on_one_view(grid, frames, fmt::format("{}x{} grid, sequence {}", run.side, run.side, s));
    }
  }
}

}  // namespace
}  // namespace quernel::editor::session
