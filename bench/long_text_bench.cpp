// Drawing one very long text. A document holds one text of 10 MB of words:
// a block's title, a text box 10 cells wide, a text box without a width,
// or a label on a row of its own (a pin's name or tag, a block's type
// label); or a text box of right-to-left words (Hebrew 20 cells wide,
// Arabic without a width), or one Hebrew letter and then Latin words,
// which its first letter lays out right to left whole; or a text box
// without a width of zero-width spaces (U+200B), or of a letter followed by
// twenty combining marks, repeated. In a child process of its own, so that no other benchmark's heap
// counts, the file is opened as a host opens it (read, lowered into a
// session), then its first frame is drawn as a host draws it (text extents
// refreshed, the scene recorded), then the text is hit at a point on it,
// then its list is let go as painted and four later frames are drawn on
// the same shaper. For the zero-width and combining boxes a second child
// holds the first list while it draws one later frame, as a host that keeps
// the painted list until the next is recorded does: that frame's copy of
// the text lands on fresh pages, which a process pays once.
//
// Reported: the open, the first draw, the hit test, the first later draw
// and the slowest of the later draws after it in ms (and the later draw
// with the first list held, held_later_ms, where measured); the resident peak of the draw alone (reset once the document
// is open: it holds the document); and the peak over the whole run above
// what the process held before the text was made, in multiples of the
// text's bytes.
// Goals: the first draw of the title and of each label under 100 ms and
// 100 MB; the text box without a width at most 10 times its bytes at peak;
// the right-to-left and mixed boxes drawn under 1 s and at most 10 times
// their bytes at peak; the zero-width and the combining boxes drawn first
// under 1 s at most 10 times their bytes at peak, each later draw under one
// 60 Hz frame, 16.7 ms (before: 19-22 s first and 2-3.7 s later for the
// zero-width spaces, 5.4 s first for the combining marks); held_later_ms
// has no goal (it pays for the copy's fresh pages, 30-60 us each in the
// VM this was measured in: 39 ms for the zero-width spaces and 16-17 ms for
// the combining marks before their copies asked for huge pages, 9-24 ms and
// 8-17 ms after).
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "editor/widget/hit/hit_resolve.h"
#include "first_frame.h"
#include "measuring_child.h"

namespace {

using namespace quernel;

enum Kind : int64_t { Title, WidthBox, WidthlessBox, PinName, PinTag, TypeLabel, HebrewBox, ArabicBox, HebrewLead, ZeroWidthBox,
            CombiningBox };

constexpr std::size_t TEXT_BYTES = 10'000'000;

constexpr std::string_view LATIN[] = {"signal ", "path ", "filter-bank ", "gain, ", "x ", "cut-off "};
constexpr std::string_view HEBREW[] = {"\u05d0\u05d5\u05ea ", "\u05de\u05e1\u05dc\u05d5\u05dc ", "\u05de\u05e1\u05e0\u05df-\u05d2\u05dc\u05d9\u05dd ",
                                       "\u05d4\u05d2\u05d1\u05e8\u05d4, ", "\u05d0 ", "12 "};
constexpr std::string_view ARABIC[] = {"\u0625\u0634\u0627\u0631\u0629 ", "\u0645\u0633\u0627\u0631 ", "\u0645\u0631\u0634\u062d-\u0627\u0644\u062a\u0631\u062f\u062f\u0627\u062a ",
                                       "\u0643\u0633\u0628\u060c ", "\u0644\u0627 ", "\u0661\u0662 "};

constexpr int LATER_FRAMES = 4;
constexpr double FRAME_MS = 1000.0 / 60.0;

// A letter and twenty combining marks above it (U+0300 to U+0313).
std::string marked_letter() {
  std::string out = "a";
  for (char32_t mark = 0x300; mark < 0x314; ++mark) {
    out += static_cast<char>(0xC0 | (mark >> 6));
    out += static_cast<char>(0x80 | (mark & 0x3F));
  }
  return out;
}

template <std::size_t N>
std::string words(std::size_t bytes, const std::string_view (&pieces)[N], std::string_view lead = {}) {
  std::string out(lead);
  out.reserve(bytes + 32);
  for (std::size_t i = 0; out.size() < bytes; ++i) out += pieces[i * 7 % N];
  return out;
}

std::string body_of(Kind kind) {
  switch (kind) {
    case HebrewBox: return words(TEXT_BYTES, HEBREW);
    case ArabicBox: return words(TEXT_BYTES, ARABIC);
    case HebrewLead: return words(TEXT_BYTES, LATIN, "\u05d0");
    case ZeroWidthBox: {
      const std::string_view space[] = {"\u200b"};
      return words(TEXT_BYTES, space);
    }
    case CombiningBox: {
      const std::string letter = marked_letter();
      const std::string_view piece[] = {letter};
      return words(TEXT_BYTES, piece);
    }
    default: return words(TEXT_BYTES, LATIN);
  }
}

// The document file, and a point on its long text.
std::string document_text(Kind kind, const std::string& body) {
  std::string out = "{\"version\":3,";
  switch (kind) {
    case Title:
      out += R"("blocks":{"b1":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":4}},"title":{"name":")" + body + "\"}}}}";
      break;
    case WidthBox:
      out += R"("texts":{"t1":{"text":")" + body + R"(","pos":{"x":4,"y":22},"width":10}}})";
      break;
    case WidthlessBox:
    case ArabicBox:
    case HebrewLead:
    case ZeroWidthBox:
    case CombiningBox:
      out += R"("texts":{"t1":{"text":")" + body + R"(","pos":{"x":4,"y":22}}}})";
      break;
    case HebrewBox:
      out += R"("texts":{"t1":{"text":")" + body + R"(","pos":{"x":4,"y":22},"width":20}}})";
      break;
    case PinName:
    case PinTag:
      out += R"("blocks":{"b1":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":4}}}},"pins":{"p1":{"owner":"b1",)";
      out += kind == PinName ? R"("name":")" : R"("name":"in","tag":")";
      out += body + "\"}}}";
      break;
    case TypeLabel:
      out += R"("blocks":{"b1":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":4}},"type_label":{"name":")" + body +
             "\"}}}}";
      break;
  }
  return out;
}

// Points on the long labels of the block at (30, 60)-(150, 120): on its
// first pin row past its East side (the West pin's name runs on past it)
// and outside its West side (the tag), and above it past its East side
// (the type label, on the top side).
constexpr float PIN_Y = 85, PIN_NAME_X = 170, PIN_TAG_X = 10, TYPE_X = 170, TYPE_Y = 50;

geom::Pos2 point_on(Kind kind) {
  switch (kind) {
    case Title: return {90, 50};
    case PinName: return {PIN_NAME_X, PIN_Y};
    case PinTag: return {PIN_TAG_X, PIN_Y};
    case TypeLabel: return {TYPE_X, TYPE_Y};
    default: return {70, 340};
  }
}

struct Figures {
  double open_ms = 0;
  double draw_ms = 0;
  double hit_ms = 0;
  double first_later_ms = 0;
  double later_ms = 0;  // the slowest later draw after the first
  double draw_peak_mb = 0;
  double peak_x_bytes = 0;
  bool hit = false;
};

// What to do with the first frame's list before the later frames.
enum class FirstList { LetGo, Held };

Figures measure(Kind kind, FirstList first_list) {
  Figures out;
  malloc_trim(0);
  bench_sample::reset_peak();
  const double base_kb = bench_sample::status_kb("VmRSS");
  const std::string body = body_of(kind);
  const std::string file = document_text(kind, body);

  editor::session::Scene scene = bench_sample::opened(file, out.open_ms);
  const double open_peak_kb = bench_sample::status_kb("VmHWM");
  bench_sample::FirstFrame frame(scene, [] { bench_sample::reset_peak(); });
  out.draw_ms = frame.ms;
  out.draw_peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;

  const auto start = bench_sample::Clock::now();
  out.hit = editor::widget::resolve_at_pos(frame.view, point_on(kind), frame.ctx).has_value();
  out.hit_ms = bench_sample::ms_since(start);
  if (first_list == FirstList::LetGo) frame.painted();
  bench_sample::keep_freed_memory();
  out.first_later_ms = bench_sample::later_frame_ms(scene, frame);
  for (int i = 1; i < LATER_FRAMES; ++i)
    out.later_ms = std::max(out.later_ms, bench_sample::later_frame_ms(scene, frame));
  const double peak_kb = std::max(open_peak_kb, bench_sample::status_kb("VmHWM"));
  out.peak_x_bytes = (peak_kb - base_kb) * 1024.0 / static_cast<double>(body.size());
  return out;
}

void BM_LongTextFirstDraw(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  Figures figures;
  for (auto _ : state) {
    const auto measured = bench_sample::measured_in_child([&] { return measure(kind, FirstList::LetGo); });
    if (measured) figures = *measured;
    else state.SkipWithError("the measuring child failed");
    state.SetIterationTime(figures.draw_ms / 1000.0);
  }
  if (kind == ZeroWidthBox || kind == CombiningBox) {
    const auto held = bench_sample::measured_in_child([&] { return measure(kind, FirstList::Held); });
    if (held) state.counters["held_later_ms"] = held->first_later_ms;
    else state.SkipWithError("the measuring child failed");
  }
  if (!figures.hit) state.SkipWithError("the point on the text hit nothing");
  state.counters["open_ms"] = figures.open_ms;
  state.counters["draw_ms"] = figures.draw_ms;
  state.counters["hit_ms"] = figures.hit_ms;
  state.counters["first_later_ms"] = figures.first_later_ms;
  state.counters["later_ms"] = figures.later_ms;
  state.counters["draw_peak_MB"] = figures.draw_peak_mb;
  state.counters["peak_x_bytes"] = figures.peak_x_bytes;
  switch (kind) {
    case Title: state.SetLabel("title; goal: draw_ms < 100, draw_peak_MB < 100"); break;
    case WidthBox: state.SetLabel("text box 10 cells wide; no goal of its own"); break;
    case WidthlessBox: state.SetLabel("text box without width; goal: peak_x_bytes <= 10"); break;
    case PinName: state.SetLabel("pin name; goal: draw_ms < 100, draw_peak_MB < 100"); break;
    case PinTag: state.SetLabel("pin tag; goal: draw_ms < 100, draw_peak_MB < 100"); break;
    case TypeLabel: state.SetLabel("block type label; goal: draw_ms < 100, draw_peak_MB < 100"); break;
    case HebrewBox: state.SetLabel("Hebrew text box 20 cells wide; goal: draw_ms < 1000, peak_x_bytes <= 10"); break;
    case ArabicBox: state.SetLabel("Arabic text box without width; goal: draw_ms < 1000, peak_x_bytes <= 10"); break;
    case HebrewLead:
      state.SetLabel("text box of one Hebrew letter, then Latin; goal: draw_ms < 1000, peak_x_bytes <= 10");
      break;
    case ZeroWidthBox:
    case CombiningBox: {
      const bool met = figures.draw_ms < 1000 && figures.peak_x_bytes <= 10 && std::max(figures.first_later_ms, figures.later_ms) < FRAME_MS;
      state.SetLabel(std::string(kind == ZeroWidthBox ? "text box of zero-width spaces"
                                                      : "text box of a letter and 20 combining marks, repeated") +
                     "; goal: draw_ms < 1000, peak_x_bytes <= 10, first_later_ms and later_ms < 16.7: " + (met ? "met" : "MISSED"));
      break;
    }
  }
}
BENCHMARK(BM_LongTextFirstDraw)
    ->ArgName("kind")
    ->Arg(Title)
    ->Arg(WidthBox)
    ->Arg(WidthlessBox)
    ->Arg(PinName)
    ->Arg(PinTag)
    ->Arg(TypeLabel)
    ->Arg(HebrewBox)
    ->Arg(ArabicBox)
    ->Arg(HebrewLead)
    ->Arg(ZeroWidthBox)
    ->Arg(CombiningBox)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
