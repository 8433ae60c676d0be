#pragma once
// A document file opened as a host opens it (read, lowered into a session)
// and its first frame drawn as a host draws it (text extents refreshed, the
// scene recorded), timed, for the benchmarks that measure hostile files.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/render/draw_context.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/drawing.h"
#include "editor/widget/scene.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "store/document_file.h"
#include "text/shaper.h"

namespace quernel::bench_sample {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The file read and lowered; `ms` is what it took.
inline editor::session::Scene opened(std::string_view file, double& ms) {
  const auto start = Clock::now();
  const auto parsed = store::document_file::parse(file, "bench.json");
  QUERNEL_ASSERT(parsed.has_value(), "the benchmark's document reads");
  auto scene = editor::session::lowered_scene(*parsed);
  QUERNEL_ASSERT(scene.has_value(), "the benchmark's document opens");
  ms = ms_since(start);
  return std::move(*scene);
}

// The first frame of the scene, drawn on construction and timed from after
// `before` (which may reset the resident peak) ran; what a hit test
// afterwards needs stays with it.
struct FirstFrame {
  paint::Theme theme = paint::Theme::stock();
  text::Shaper shaper = *text::Shaper::create(0);
  Clock::time_point start;
  editor::widget::Drawing view;
  paint::Recording<text::Shaper> recording{shaper, theme.palette};
  editor::render::DrawContext<paint::Recording<text::Shaper>> ctx{theme, recording, 1.0f};
  double ms = 0;

  template <class Before>
  FirstFrame(editor::session::Scene& scene, Before&& before)
      : start((before(), Clock::now())), view(scene.drawing()) {
    view.refresh_text_extents(ctx);
    editor::widget::draw_scene(view, ctx);
    ms = ms_since(start);
    benchmark::DoNotOptimize(recording.ops().data());
  }

  // The host has painted the frame and lets its display list go, as
  // later_frame_ms does with each later one: no frame is then recorded
  // while another's list is held (the first such frame would land its
  // copies of the texts on fresh pages).
  void painted() { (void)recording.take_ops(); }
};

// The ms a frame of the scene takes drawn as the first is, as a host
// draws it.
inline double frame_ms(editor::session::Scene& scene) { return FirstFrame(scene, [] {}).ms; }

// Keeps the memory the process frees for its next allocations, as a host
// that has run a while has it (the procedures' runner does the same), so
// that a later frame is not timed faulting in pages the one before gave back.
inline void keep_freed_memory() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
}

// A later frame of the scene, drawn as the first was on the first frame's
// shaper (whose layout cache holds what earlier frames laid out), its
// recording dropped; the ms it took.
inline double later_frame_ms(editor::session::Scene& scene, const FirstFrame& first) {
  const auto start = Clock::now();
  {
    editor::widget::Drawing view = scene.drawing();
    paint::Recording<text::Shaper> recording{first.shaper, first.theme.palette};
    const editor::render::DrawContext<paint::Recording<text::Shaper>> ctx{first.theme, recording, 1.0f};
    view.refresh_text_extents(ctx);
    editor::widget::draw_scene(view, ctx);
    benchmark::DoNotOptimize(recording.ops().data());
  }
  return ms_since(start);
}

// A file opened as a host opens it and drawn as a host draws it frame after
// frame on one shaper: the first frame, its list then let go as painted,
// and `later_frames` later frames, of which the slowest and the mean are
// kept.
struct HostDraws {
  double file_mb = 0;
  double open_ms = 0;
  editor::session::Scene scene;
  FirstFrame first;
  double later_ms = 0;
  double later_mean_ms = 0;

  HostDraws(std::string_view file, int later_frames)
      : file_mb(static_cast<double>(file.size()) / 1e6), scene(opened(file, open_ms)), first(scene, [] {}) {
    first.painted();
    for (int i = 0; i < later_frames; ++i) {
      const double ms = later_frame_ms(scene, first);
      later_ms = std::max(later_ms, ms);
      later_mean_ms += ms / later_frames;
    }
  }
};

}  // namespace quernel::bench_sample
