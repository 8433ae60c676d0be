// Folding a one-op-code commit, and indexing, on documents of many blocks.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/document.h"

namespace {

using namespace quernel::doc;

// `count` blocks in rows of 100 at the root, each with a title.
Document document_of(std::uint32_t count) {
  // Pairs are pushed in ascending id order, 1 to count, so the list handed to from_sorted is
  // already sorted by id without a sort step.
  std::vector<std::pair<BlockId, std::shared_ptr<const Block>>> blocks;
  blocks.reserve(count);
  for (std::uint32_t i = 1; i <= count; ++i) {
    Block block;
    // Column is i % 100 and row is i / 100 at a 20-unit pitch, so i = 250 lands at (1000, 40); row
    // 0 holds only ids 1 to 99, since id 100 wraps to column 0 of row 1.
    block.rect = {{static_cast<std::int32_t>(i % 100) * 20, static_cast<std::int32_t>(i / 100) * 20}, {12, 10}};
    block.title.name = "Block " + std::to_string(i);
    blocks.emplace_back(BlockId{i}, std::make_shared<const Block>(std::move(block)));
  }
  Content content;
  content.blocks = RecordMap<BlockKind>::from_sorted(std::move(blocks));
  return Document(std::move(content));
}

void BM_FoldOneRectUpdate(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  const Document doc = document_of(count);
  // The updated block is the middle id, e.g. 500 of 1000, which exists because ids run 1 to count.
  const Commit commit{"Move", {op::update(BlockId{count / 2}, BlockUpdate::Rect{{{3, 4}, {12, 10}}})}};
  for (auto _ : state) {
    // Each iteration applies the same commit to the same unchanged document, so every fold starts
    // from the same state.
    auto next = doc.try_apply(commit);
    benchmark::DoNotOptimize(next);
  }
}
BENCHMARK(BM_FoldOneRectUpdate)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_DocIndexOf(benchmark::State& state) {
  const Document doc = document_of(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    // The index is rebuilt from the whole document on every iteration.
    auto index = DocIndex::of(doc);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_DocIndexOf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
