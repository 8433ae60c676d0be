// The session's commit of a one-cell move of a block, an area and a port
// whose name is 10 MB long, each beside the same commit on a one-letter
// name, timed in the same iterations on two sessions of their own. The
// commit's label names the moved shape and quotes a long name as a short
// excerpt. Goals: `label_bytes` (the long name's label) under 200, and
// `vs_short` (`long_us` over `short_us`) within 2 for every kind; the
// label says whether both are met. Before the excerpt the label quoted
// the whole name: 11.3, 11.6 and 168 ms a commit, labels of 10 MB; with
// it 0.70, 0.72 and 1.08 ms, labels of 57 to 59 bytes, `vs_short` 67 to
// 105 (the fold copied the moved record, name and all, three times).
// Since records share their names between copies: 3 to 11 us, as the
// short name's commit on the same machine, `vs_short` 1.0 to 1.2.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/assert.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/describe.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"

namespace {

using namespace quernel;
using editor::session::Scene;
using editor::shape::ShapeId;
using Clock = std::chrono::steady_clock;

constexpr std::size_t LONG_NAME_BYTES = 10'000'000;
constexpr double GOAL_VS_SHORT = 2.0;
constexpr std::size_t GOAL_LABEL_BYTES = 200;

enum Kind : std::int64_t { BlockKind, AreaKind, PortKind };

// A session at the root holding one shape of the kind, named `name`.
Scene scene_with(Kind kind, const std::string& name) {
  doc::OpCodes op = [&] {
    switch (kind) {
      case BlockKind: {
        doc::Block block;
        block.rect = {{0, 0}, {8, 4}};
        block.title = doc::Label{name, doc::LabelSide::Top, {}, false};
        return doc::op::create(doc::BlockId{1}, std::move(block));
      }
      case AreaKind: {
        doc::Area area;
        area.rect = {{0, 0}, {8, 4}};
        area.title = doc::Label{name, doc::LabelSide::Top, {}, false};
        return doc::op::create(doc::AreaId{1}, std::move(area));
      }
      case PortKind: break;
    }
    return editor::session::pin_at(doc::PinId{1}, std::nullopt, name, 0, doc::PinSide::West,
                                   {{0.0f, 0.0f}, {45.0f, 30.0f}});
  }();
  std::vector<doc::OpCodes> ops;
  ops.push_back(std::move(op));
  auto made = Scene::make(std::move(ops));
  QUERNEL_ASSERT(made, "the sample folds");
  (void)made->drawing();
  return std::move(*made);
}

ShapeId shape_of(Kind kind) {
  switch (kind) {
    case BlockKind: return ShapeId::rect(doc::BlockId{1});
    case AreaKind: return ShapeId::area(doc::AreaId{1});
    case PortKind: break;
  }
  return ShapeId::port(doc::PinId{1});
}

// One commit of a one-cell move, back and forth by turns; its seconds.
double move_commit(Scene& scene, ShapeId shape, float step) {
  const auto start = Clock::now();
  const auto done = scene.commit([&](editor::widget::Drawing& d) { d.move_shape(shape, {step, 0.0f}); });
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  QUERNEL_ASSERT(done && !scene.last_ops.empty(), "the move commits");
  return took;
}

// The label the session words for the move it committed last, read
// against the document before it.
std::string last_label(Scene& scene, ShapeId shape) {
  const doc::Document before = scene.document;
  (void)move_commit(scene, shape, 15.0f);
  doc::DocIndex index = doc::DocIndex::of(before);
  const editor::edit::describe::Label verb{editor::edit::describe::Label::Automatic{"Move"}};
  std::string label = verb.describing(index.view(before), scene.last_ops);
  (void)move_commit(scene, shape, -15.0f);
  return label;
}

void BM_MoveCommitOfALongName(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  const ShapeId shape = shape_of(kind);
  Scene long_named = scene_with(kind, std::string(LONG_NAME_BYTES, 'n'));
  Scene short_named = scene_with(kind, "n");
  const std::string label = last_label(long_named, shape);
  double mine = 0.0;
  double peer = 0.0;
  float step = 15.0f;
  for (auto _ : state) {
    const double took = move_commit(long_named, shape, step);
    state.SetIterationTime(took);
    mine += took;
    peer += move_commit(short_named, shape, step);
    step = -step;
  }
  const double n = static_cast<double>(state.iterations());
  const double vs_short = mine / peer;
  const bool met = vs_short <= GOAL_VS_SHORT && label.size() < GOAL_LABEL_BYTES;
  state.SetLabel(fmt::format("{}; goal (within {}x of a short name, label under {} B): {}",
                             label.size() > 80 ? label.substr(0, 80) + "..." : label, GOAL_VS_SHORT,
                             GOAL_LABEL_BYTES, met ? "met" : "MISSED"));
  state.counters["long_us"] = mine / n * 1e6;
  state.counters["short_us"] = peer / n * 1e6;
  state.counters["vs_short"] = vs_short;
  state.counters["goal_x"] = GOAL_VS_SHORT;
  state.counters["label_bytes"] = static_cast<double>(label.size());
}

BENCHMARK(BM_MoveCommitOfALongName)
    ->ArgName("kind")
    ->Arg(BlockKind)
    ->Arg(AreaKind)
    ->Arg(PortKind)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
