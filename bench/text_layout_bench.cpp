// Text layout in each embedded face: 1,000 distinct labels of about 20
// characters laid out cold (cache cleared first) and warm (all cached), and
// one 2,000-character paragraph wrapped at 300 px. The per_label and
// per_paragraph counters give the time of one layout.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "paint/text.h"
#include "paint/theme.h"
#include "text/shaper.h"

namespace {

using quernel::paint::FontSpec;
using quernel::text::Shaper;

// The number of labels labels() builds, and the count that per_label divides each iteration's time
// by.
constexpr std::size_t LABEL_COUNT = 1000;
// Indexed by the benchmark argument 0 to 3, which make_shaper also passes to Shaper::create, so
// each run is labelled with the face it used.
const std::array<const char*, 4> FACE_NAMES{"roboto", "forum", "iosevka", "excalifont"};

// The first word cycles through 8 names and the second through 5, so the pair repeats every 40
// labels; the zero-padded index keeps all 1,000 labels distinct. For i = 13, 13 % 8 = 5 and 13 % 5
// = 3 give "Heater return no. 0013", which is 22 characters.
std::vector<std::string> labels() {
  static const char* const first[] = {"Pump", "Valve", "Mixer", "Sensor", "Filter",
                                      "Heater", "Buffer", "Switch"};
  static const char* const second[] = {"inlet", "outlet", "bypass", "return", "supply"};
  std::vector<std::string> out;
  out.reserve(LABEL_COUNT);
  for (std::size_t i = 0; i < LABEL_COUNT; ++i) {
    out.push_back(fmt::format("{} {} no. {:04}", first[i % 8], second[i % 5], i));  // ~20 chars
  }
  return out;
}

// Appends the numbered phrase until the text reaches 2,000 characters, then cuts it to exactly
// 2,000, so the last word may end part-way.
std::string paragraph() {
  std::string text;
  std::size_t i = 0;
  while (text.size() < 2000) {
    text += fmt::format("word{} of a long paragraph, with some-hyphens. ", i++);
  }
  text.resize(2000);
  return text;
}

// Copied from the stock theme once, on the first call; every layout below uses this title font.
const FontSpec& font() {
  static const FontSpec title_font = quernel::paint::Theme::stock().fonts[quernel::paint::FONT_TITLE];
  return title_font;
}

Shaper make_shaper(benchmark::State& state) {
  auto shaper = Shaper::create(static_cast<std::size_t>(state.range(0)));
  if (!shaper) state.SkipWithError("no such face");
  state.SetLabel(FACE_NAMES.at(static_cast<std::size_t>(state.range(0))));
  return std::move(*shaper);
}

// The iteration-invariant rate multiplies the count by the iterations and divides by the elapsed
// time, and the inversion turns items per second into seconds per item. So 1,000 labels in 2 ms
// per iteration reads as 2 µs per label.
void per_item(benchmark::State& state, const char* name, std::size_t items) {
  state.counters[name] = benchmark::Counter(static_cast<double>(items),
                                            benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

void BM_LabelsCold(benchmark::State& state) {
  const Shaper shaper = make_shaper(state);
  const auto texts = labels();
  for (auto _ : state) {
    // Cleared inside the timed loop, so each iteration times the clear plus 1,000 uncached
    // layouts.
    shaper.clear_cache();
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(shaper.layout(text, font(), quernel::paint::WorldPx::UNBOUNDED));
    }
  }
  per_item(state, "per_label", LABEL_COUNT);
}

void BM_LabelsWarm(benchmark::State& state) {
  const Shaper shaper = make_shaper(state);
  const auto texts = labels();
  // One untimed pass fills the cache, so the loop below measures only cache hits.
  for (const std::string& text : texts) shaper.layout(text, font(), quernel::paint::WorldPx::UNBOUNDED);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(shaper.layout(text, font(), quernel::paint::WorldPx::UNBOUNDED));
    }
  }
  per_item(state, "per_label", LABEL_COUNT);
}

void BM_ParagraphWrappedCold(benchmark::State& state) {
  const Shaper shaper = make_shaper(state);
  const std::string text = paragraph();
  std::size_t rows = 0;
  for (auto _ : state) {
    shaper.clear_cache();
    const auto layout = shaper.layout(text, font(), 300.0f);
    rows = layout.rows.size();
    benchmark::DoNotOptimize(layout);
  }
  state.counters["rows"] = static_cast<double>(rows);
  per_item(state, "per_paragraph", 1);
}

void BM_ParagraphWrappedWarm(benchmark::State& state) {
  const Shaper shaper = make_shaper(state);
  const std::string text = paragraph();
  shaper.layout(text, font(), 300.0f);
  for (auto _ : state) benchmark::DoNotOptimize(shaper.layout(text, font(), 300.0f));
  per_item(state, "per_paragraph", 1);
}

BENCHMARK(BM_LabelsCold)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelsWarm)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParagraphWrappedCold)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParagraphWrappedWarm)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
