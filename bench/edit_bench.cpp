// Structural edits on large documents: deleting a whole sheet, stamping a
// block (its free title scans every block title), and a port on a crowded
// block (its body is placed against every pin of the block).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/edit/create.h"
#include "editor/edit/create_pin.h"
#include "editor/edit/delete.h"

namespace {

using namespace quernel;
using namespace quernel::editor::edit;

// Block 1 holds `count` blocks, each with a pin on either side and a wire
// from its East pin to the next block's West pin.
doc::Document sheet_of(std::uint32_t count) {
  // Ids follow the loop counter: block i + 2 owns West pin 2i + 1 and East pin 2i + 2, and wire i
  // + 1 runs from pin 2i + 2 to pin 2i + 3, the next block's West pin; with count 3 that is blocks
  // 2 to 4, pins 1 to 6, and wires 2→3 and 4→5.
  doc::Content content;
  doc::Block sheet;
  sheet.rect = {{0, 0}, {4000, 4000}};
  sheet.title.name = "Sheet";
  content.put(doc::BlockId{1}, sheet);
  for (std::uint32_t i = 0; i < count; ++i) {
    doc::Block block;
    block.parent = doc::BlockId{1};
    block.rect = {{static_cast<std::int32_t>(i % 100) * 20, static_cast<std::int32_t>(i / 100) * 20}, {12, 10}};
    block.title.name = "Block " + std::to_string(i + 1);
    content.put(doc::BlockId{i + 2}, block);
    doc::Pin west;
    west.owner = doc::BlockId{i + 2};
    content.put(doc::PinId{2 * i + 1}, west);
    // The East pin is a copy of the West one, so it keeps the same owner and differs only in its
    // side.
    doc::Pin east = west;
    east.slot.side = doc::PinSide::East;
    content.put(doc::PinId{2 * i + 2}, east);
    // The last block has no next block, so the sheet holds count − 1 wires.
    if (i + 1 < count) {
      doc::Route wire;
      wire.owner = doc::BlockId{1};
      wire.from = doc::PinId{2 * i + 2};
      wire.to = doc::PinId{2 * i + 3};
      content.put(doc::RouteId{i + 1}, wire);
    }
  }
  return doc::Document(std::move(content));
}

void BM_DeleteSheet(benchmark::State& state) {
  const doc::Document document = sheet_of(static_cast<std::uint32_t>(state.range(0)));
  doc::DocIndex index;
  const doc::DocView view = index.view(document);
  // Only block 1 is targeted; the builder is created inside the loop so each iteration's op-codes
  // start from empty.
  const std::vector<Target> targets = {doc::BlockId{1}};
  for (auto _ : state) {
    doc::CommitBuilder builder{"delete", {}};
    selection(view, targets, builder);
    benchmark::DoNotOptimize(builder.ops.data());
  }
}
BENCHMARK(BM_DeleteSheet)->Arg(100)->Arg(2500)->Unit(benchmark::kMicrosecond);

void BM_StampBlock(benchmark::State& state) {
  const doc::Document document = sheet_of(static_cast<std::uint32_t>(state.range(0)));
  doc::DocIndex index;
  const doc::DocView view = index.view(document);
  // The scope proof is built once, outside the timed loop, and reused by every iteration.
  const UnlockedScope proof = *UnlockedScope::of(document, Scope::of_block(doc::BlockId{1}));
  const geom::Rect box{{15.0f, 30.0f}, {135.0f, 105.0f}};
  for (auto _ : state) {
    doc::CommitBuilder builder{"add_block", {}};
    // Id 1000000 lies above every id sheet_of assigns (at most 2501 blocks for the largest
    // argument), so the new block never reuses an existing id.
    block(view, proof, doc::BlockId{1000000}, box, builder);
    benchmark::DoNotOptimize(builder.ops.data());
  }
}
BENCHMARK(BM_StampBlock)->Arg(100)->Arg(2500)->Unit(benchmark::kMicrosecond);

void BM_PortOnCrowdedBlock(benchmark::State& state) {
  const auto pins = static_cast<std::uint32_t>(state.range(0));
  doc::Content content;
  doc::Block block;
  block.rect = {{0, 0}, {8, 4}};
  content.put(doc::BlockId{1}, block);
  for (std::uint32_t i = 0; i < pins; ++i) {
    doc::Pin pin;
    pin.owner = doc::BlockId{1};
    pin.name = "Port " + std::to_string(i + 1);
    // Pins alternate sides, even i West and odd i East, each side filling slots 0, 1, 2…, so 256
    // pins give 128 slots per side.
    pin.slot = {i % 2 == 0 ? doc::PinSide::West : doc::PinSide::East, i / 2};
    // East pins sit 5 units left of West ones and each slot is 12 units lower, e.g. i = 5 is East
    // slot 2 at (−5, 24).
    pin.rect = {{-5 * static_cast<std::int32_t>(i % 2), 12 * static_cast<std::int32_t>(i / 2)}, {5, 2}};
    content.put(doc::PinId{i + 1}, pin);
  }
  const doc::Document document(std::move(content));
  doc::DocIndex index;
  const doc::DocView view = index.view(document);
  const UnlockedScope proof = *UnlockedScope::of(document, Scope::of_block(doc::BlockId{1}));
  const geom::Rect box{{30.0f, 30.0f}, {105.0f, 75.0f}};
  for (auto _ : state) {
    doc::CommitBuilder builder{"add_port_auto_named", {}};
    // Pin id 1000000 is above the ids 1 to pins already on the block.
    port(view, proof, doc::PinId{1000000}, box, builder);
    benchmark::DoNotOptimize(builder.ops.data());
  }
}
BENCHMARK(BM_PortOnCrowdedBlock)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
