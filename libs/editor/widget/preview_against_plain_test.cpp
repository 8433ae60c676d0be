// Drag-preview frames on a big sample, each held to the plain solve
// (`editor::testing::plain_route_update_closed`: the scope's whole lattice built
// afresh, everything worked out from the view) asked the same frame from
// the same presentation: the same wires laid again, and every wire's
// geometry and crossings the same.
//
// The samples are the 20 x 20 grid, where a frame searches its legs on
// windows of the lattice as on the bigger grids, and a few drags on the
// 50 x 50 grid the benchmarks drag on (each frame there solves the plain
// way too, which is slow under a sanitizer: keep them few).

#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/commit.h"
#include "doc/fixtures/scale.h"
#include "doc/op_codes.h"
#include "editor/edit/move_conflicts.h"
#include "editor/edit/moving.h"
#include "editor/presentation/presentation.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "editor/widget/drawing_movement.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/solve/testing/plain_route_update.h"
#include "editor/widget/testing/lent.h"
#include "editor/widget/wires/position_overrides.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;

// What the frame `suppose_drag` solves for the moves, solved plainly on a
// copy of the presentation as it stands before the frame.
struct PlainFrame {
  presentation::Presentation presentation;
  std::vector<doc::RouteId> resolved;
};

PlainFrame plain_frame(editor::testing::Lent& lent, std::span<const Move> moves) {
  PlainFrame out{lent.presentation, {}};
  lent.index.view(lent.document);
  Drawing d = lent.drawing_over(out.presentation);
  std::vector<Supposed> rects;
  std::vector<ShapeId> ids;
  for (const auto& [id, delta] : moves) {
    ids.push_back(id);
    if (const auto found = d.shape(id)) rects.emplace_back(id, found->gui_rect().translate(delta));
  }
  const MovedSet moved = moved_set_and_delta(ids, moves.front().second.x, moves.front().second.y);
  const std::unordered_set<doc::PinId> riding = d.riding_pins(moved.blocks, moved.ports);
  const RidingMotion motion{[&riding](doc::PinId pin) { return riding.contains(pin); }, moved.delta};
  (void)editor::testing::plain_route_update_closed(d, {}, PositionOverrides{.rects = rects}, &motion, nullptr, out.resolved);
  return out;
}

// The first wire whose geometry differs, as text, or nothing.
std::string first_difference(const presentation::Presentation& got, const presentation::Presentation& want) {
  if (got.routes.geometry.size() != want.routes.geometry.size())
    return fmt::format("{} wires drawn, {} plainly", got.routes.geometry.size(), want.routes.geometry.size());
  for (const auto& [id, g] : want.routes.geometry) {
    const auto it = got.routes.geometry.find(id);
    if (it == got.routes.geometry.end()) return fmt::format("r{} not drawn", id.value);
    if (it->second.edges != g.edges || it->second.start != g.start || it->second.end != g.end)
      return fmt::format("r{} drawn elsewhere", id.value);
    if (it->second.crossings != g.crossings) return fmt::format("r{} hops elsewhere", id.value);
  }
  return {};
}

// The view's frame for the moves, held to the plain solve of the same
// frame from the same presentation; the wires that laid again.
std::vector<doc::RouteId> frame_as_the_plain_solve(editor::testing::Lent& lent, Drawing& view, std::span<const Move> moves,
                                                   const std::string& named) {
  const PlainFrame want = plain_frame(lent, moves);
  EXPECT_TRUE(view.suppose_drag(moves)) << named;
  // Solved on the drag's base, which the frames share.
  EXPECT_NE(lent.presentation.routes.frame_base, nullptr) << named;
  EXPECT_EQ(first_difference(lent.presentation, want.presentation), "") << named;
  EXPECT_EQ(view.resolved_routes, want.resolved) << named;
  return want.resolved;
}

// Random drags of the n x n grid, the first down and right from the middle.
struct Sample {
  std::uint32_t n;
  int drags;
  int frames;
};

// The grid with `count` blocks of no pin beside it, right of its last
// column: ids n * n + 2 on.
doc::Document with_bare_blocks(std::uint32_t n, std::uint32_t count) {
  const doc::Document grid = *doc::fixtures::scale::build_scale(n);
  std::vector<doc::OpCodes> ops;
  for (std::uint32_t k = 0; k < count; ++k) {
    doc::Block block;
    block.parent = doc::BlockId{1};
    const auto x = static_cast<std::int32_t>(16 * n + 40);
    block.rect = doc::GridRect{{x, static_cast<std::int32_t>(16 * k)}, {4, 4}};
    ops.push_back(doc::op::create(doc::BlockId{n * n + 2 + k}, std::move(block)));
  }
  return *grid.try_apply(doc::Commit{"bare blocks", std::move(ops)});
}

void drag_frames_draw_as_the_plain_solve(const Sample& sample) {
  const std::uint32_t n = sample.n;
  editor::testing::Lent lent(*doc::fixtures::scale::build_scale(n), {doc::BlockId{1}});
  lent.index.view(lent.document);
  refresh_routes(lent.presentation, lent.index.view(lent.document));
  // The grid's blocks are 2 .. n * n + 1; the middle one sits among the
  // long wires of the last row's carries.
  const auto block = [n](std::uint32_t r, std::uint32_t c) { return ShapeId::rect(doc::BlockId{2 + r * n + c}); };
  std::mt19937 rng(59);
  const auto pick = [&](std::uint32_t below) { return std::uniform_int_distribution<std::uint32_t>(0, below - 1)(rng); };
  Drawing view = lent.drawing_over(lent.presentation);
  const int DRAGS = sample.drags;
  const int FRAMES = sample.frames;
  std::size_t laid_again = 0;
  for (int drag = 0; drag < DRAGS; ++drag) {
    std::vector<ShapeId> dragged{drag == 0 ? block(n / 2, n / 2) : block(pick(n), pick(n))};
    if (drag > 0 && pick(3) == 0) dragged.push_back(block(pick(n), pick(n)));
    // The first drag goes down and right a cell a frame, as the benchmark's
    // does, onto the long carry wires beside the middle block.
    const int dx = drag == 0 ? 1 : static_cast<int>(pick(7)) - 3;
    const int dy = drag == 0 ? 1 : static_cast<int>(pick(7)) - 3;
    for (int frame = 1; frame <= FRAMES; ++frame) {
      // Whole cells mostly; now and then a pointer between cells.
      const float off = drag > 0 && pick(4) == 0 ? 6.0f : 0.0f;
      const geom::Vec2 delta{15.0f * static_cast<float>(dx * frame) + off, 15.0f * static_cast<float>(dy * frame)};
      std::vector<Move> moves;
      for (const ShapeId id : dragged) moves.emplace_back(id, delta);
      const std::string named = fmt::format("drag {} frame {} by ({}, {}) of b{}", drag, frame, delta.x, delta.y,
                                            dragged.front().number());
      // Each frame starts from the wires laid for the document.
      refresh_routes(lent.presentation, lent.index.view(lent.document));
      const presentation::Presentation laid = lent.presentation;
      const bool lands = edit::move_conflicts({lent.document, lent.index}, dragged, edit::Moving::Group, delta.x, delta.y).empty();
      if (!lands) {
        // A drop onto another block moves nothing: the wires stay as laid.
        EXPECT_FALSE(view.suppose_drag(moves)) << named;
        EXPECT_EQ(first_difference(lent.presentation, laid), "") << named;
        EXPECT_TRUE(view.resolved_routes.empty()) << named;
        continue;
      }
      laid_again += frame_as_the_plain_solve(lent, view, moves, named).size();
    }
  }
  // The drags do lay wires again, long ones among them.
  EXPECT_GT(laid_again, static_cast<std::size_t>(DRAGS * FRAMES));
}

TEST(PreviewAgainstPlain, RandomDragFramesDrawAsThePlainSolve) {
  drag_frames_draw_as_the_plain_solve({.n = 20, .drags = 4, .frames = 4});
}

TEST(PreviewAgainstPlain, RandomDragFramesOnTheBigSampleDrawAsThePlainSolve) {
  drag_frames_draw_as_the_plain_solve({.n = 50, .drags = 2, .frames = 1});
}

// Blocks without pins dragged beside the grid lay no wire again (their
// frames need no router), and dragged onto it lay those they come near:
// either way each frame draws as the plain solve.
TEST(PreviewAgainstPlain, BareBlocksDraggedBesideAndOntoTheWiresDrawAsThePlainSolve) {
  constexpr std::uint32_t n = 20;
  constexpr std::uint32_t BARE = 3;
  editor::testing::Lent lent(with_bare_blocks(n, BARE), {doc::BlockId{1}});
  lent.index.view(lent.document);
  Drawing view = lent.drawing_over(lent.presentation);
  struct Drag {
    std::uint32_t bare;
    int dx, dy;  // cells a frame
    int frames;
  };
  // Down and right beside the grid; then left, over the last column's
  // wires and into the channel beside them.
  const Drag drags[] = {{0, 1, 1, 3}, {1, 0, 2, 3}, {2, -10, 0, 5}, {0, -12, 1, 4}};
  std::size_t quiet = 0;
  std::size_t laid_again = 0;
  for (const Drag& drag : drags) {
    const ShapeId dragged = ShapeId::rect(doc::BlockId{n * n + 2 + drag.bare});
    for (int frame = 1; frame <= drag.frames; ++frame) {
      const geom::Vec2 delta{15.0f * static_cast<float>(drag.dx * frame), 15.0f * static_cast<float>(drag.dy * frame)};
      const Move moves[] = {{dragged, delta}};
      const std::string named = fmt::format("b{} by ({}, {})", dragged.number(), delta.x, delta.y);
      refresh_routes(lent.presentation, lent.index.view(lent.document));
      if (!edit::move_conflicts({lent.document, lent.index}, std::vector<ShapeId>{dragged}, edit::Moving::Group, delta.x,
                                delta.y)
               .empty())
        continue;
      (frame_as_the_plain_solve(lent, view, moves, named).empty() ? quiet : laid_again) += 1;
    }
  }
  // Both kinds of frame were asked.
  EXPECT_GT(quiet, 0u);
  EXPECT_GT(laid_again, 0u);
}

}  // namespace
}  // namespace quernel::editor::widget
