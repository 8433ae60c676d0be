// Group moves on the 50 x 50 scale sample (2,501 blocks, 10,100 pins, 7,550
// wires, each wire given four corners): one block, a 5 x 5 patch and every
// grid block, moved one cell with their wires shifted or trimmed. Each call
// pushes onto a fresh builder; the conflict test is part of the call.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "doc/op_codes.h"
#include "editor/edit/move.h"

namespace {

using namespace quernel;
using editor::shape::ShapeId;

constexpr std::uint32_t kSide = 50;

// Where a wire meets a pin, in cells: beside the owner block's edge at the
// pin's row, or at a port body of the enclosing block.
doc::GridPoint anchor(const doc::Document& document, doc::PinId id) {
  const doc::Pin& pin = *document.pin(id);
  const doc::Block& owner = *document.block(pin.owner);
  if (pin.owner == doc::BlockId{1}) return pin.rect.top_left;
  const auto row = owner.rect.top_left.y + 2 + 3 * static_cast<std::int32_t>(pin.slot.offset);
  if (pin.slot.side == doc::PinSide::East) return {owner.rect.top_left.x + static_cast<std::int32_t>(owner.rect.size.w) + 1, row};
  return {owner.rect.top_left.x - 1, row};
}

struct Sample {
  doc::Document document;
  doc::DocIndex index;

  static const Sample& get() {
    static const Sample sample = [] {
      auto built = doc::fixtures::scale::build_scale(kSide);
      QUERNEL_ASSERT(built, "the scale grid builds");
      // Four corners per wire: out of the start, across, and into the end.
      doc::CommitBuilder builder{"corners", {}};
      for (const auto& [id, route] : built->content().routes) {
        const doc::GridPoint a = anchor(*built, route->from);
        const doc::GridPoint b = anchor(*built, route->to);
        const std::int32_t mid = (a.x + b.x) / 2;
        builder.push(doc::op::update(
            id, doc::RouteUpdate::Waypoints{{{a, false}, {{mid, a.y}, false}, {{mid, b.y}, false}, {b, false}}}));
      }
      auto with_corners = built->try_apply(*std::move(builder).seal());
      QUERNEL_ASSERT(with_corners, "the corners fold: {}", with_corners.error());
      Sample s{std::move(*with_corners), {}};
      s.index = doc::DocIndex::of(s.document);
      return s;
    }();
    return sample;
  }
};

// The grid blocks of rows and columns [first, first + count).
std::vector<ShapeId> patch(std::uint32_t first, std::uint32_t count) {
  std::vector<ShapeId> shapes;
  for (std::uint32_t r = first; r < first + count; ++r)
    for (std::uint32_t c = first; c < first + count; ++c) shapes.push_back(ShapeId::rect(doc::BlockId{2 + r * kSide + c}));
  return shapes;
}

void run(benchmark::State& state, const std::vector<ShapeId>& shapes) {
  const Sample& sample = Sample::get();
  const doc::DocView view{sample.document, sample.index};
  std::size_t ops = 0;
  for (auto _ : state) {
    doc::CommitBuilder builder{"Move", {}};
    editor::edit::move_group(view, shapes, 15.0f, 0.0f, builder);
    ops = builder.ops.size();
    benchmark::DoNotOptimize(builder.ops.data());
  }
  if (ops == 0) state.SkipWithError("the move pushed nothing");
  state.counters["ops"] = static_cast<double>(ops);
}

void BM_MoveGroupOneBlock(benchmark::State& state) { run(state, patch(kSide / 2, 1)); }
void BM_MoveGroupFiveByFive(benchmark::State& state) { run(state, patch(kSide / 2 - 2, 5)); }
void BM_MoveGroupWholeSheet(benchmark::State& state) { run(state, patch(0, kSide)); }

BENCHMARK(BM_MoveGroupOneBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveGroupFiveByFive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveGroupWholeSheet)->Unit(benchmark::kMillisecond);

}  // namespace
