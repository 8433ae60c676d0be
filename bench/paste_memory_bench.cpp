// Peak memory of a big paste beside opening the same content as a
// document, as a host does each: the document file parsed and lowered into
// a session, against the clipboard envelope of the same records pasted
// with session::paste_text into an empty session. Four shapes:
//   - blocks: n titled blocks side by side at the root;
//   - wires around a block: one block with a pin on each side and n wires
//     between them, without corners: the seal lays each and adds a route
//     update for it, so the commit holds every wire twice;
//   - the same wires with the corners the seal lays them on, as a copy of
//     a laid sheet carries them: the seal keeps them;
//   - straight wires between facing blocks: n wires the seal keeps.
// Each side runs in a child process of its own, its text made first; the
// figure is the rise of the resident peak over what the process held with
// the text in hand, so the text itself (which the host owns) is not
// counted.
//
// Goal: a paste's peak at most 2x the open's. Both grow linearly with n
// (10^5 takes a few seconds, the bare wires around a block the most, since
// the seal lays each): the figures at 10^6 are about ten times these.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "store/document_file.h"
#include "store/document_nonce.h"

namespace {

using namespace quernel;

enum Shape : std::int64_t { Blocks, Wires, FacingWires, LaidWires };
enum Side : std::uint8_t { Open, Paste };

std::string id(char kind, std::uint32_t n) {
  std::string text = std::to_string(n);
  text.insert(text.begin(), kind);
  return text;
}

// The record forms both texts share.
std::string block_record(std::uint32_t i) {
  const std::uint32_t x = (i % 1000) * 10;
  const std::uint32_t y = (i / 1000) * 10;
  return "{\"rect\":{\"top_left\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
         "},\"size\":{\"w\":8,\"h\":7}},\"title\":{\"name\":\"Block " + std::to_string(i) + "\"}}";
}
// Around one block: p1 on b1's West side, p2 on its East side. Facing
// blocks: p1 on b1's East side, p2 on b2's West side, on the same row.
std::string pin_record(Shape shape, bool second) {
  const bool east = shape == FacingWires ? !second : second;
  std::string record = R"({"owner":"b)";
  record += shape == FacingWires && second ? '2' : '1';
  record += east ? R"(","name":"y","slot":{"side":"East"},"dir":"Output"})" : R"(","name":"x"})";
  return record;
}
constexpr std::string_view kWire = R"({"from":"p1","to":"p2"})";

std::string envelope_text(Shape shape, std::uint32_t n);
constexpr doc::GridVec kDrop{2, 2};

// The corners the seal lays a wire around the block on, where the texts
// place the block (before the drop), in the record's spelling.
std::string laid_corners() {
  editor::session::Scene scene;
  const auto pasted = editor::session::paste_text(scene, envelope_text(Wires, 1), kDrop, store::DocumentNonce{1});
  QUERNEL_ASSERT(pasted.has_value(), "one wire pastes");
  const doc::Route* wire = scene.document.route(doc::RouteId{1});
  QUERNEL_ASSERT(wire != nullptr && !wire->waypoints.empty(), "the seal lays the wire");
  std::string text = "[";
  for (const doc::Waypoint& corner : wire->waypoints) {
    if (text.size() > 1) text += ',';
    text += "{\"pos\":{\"x\":" + std::to_string(corner.pos.x - kDrop.x) +
            ",\"y\":" + std::to_string(corner.pos.y - kDrop.y) + "}}";
  }
  return text + "]";
}

std::string wire_record(Shape shape) {
  if (shape != LaidWires) return std::string(kWire);
  static const std::string laid = R"({"from":"p1","to":"p2","waypoints":)" + laid_corners() + "}";
  return laid;
}

// Calls `entry(id, record)` for every record of a kind, in id order.
template <class Entry>
void records(Shape shape, std::uint32_t n, char kind, Entry&& entry) {
  const std::uint32_t blocks = shape == Blocks ? n : shape == FacingWires ? 2 : 1;
  if (kind == 'b')
    for (std::uint32_t i = 1; i <= blocks; ++i) entry(id('b', i), block_record(i));
  if (kind == 'p' && shape != Blocks)
    for (std::uint32_t i = 1; i <= 2; ++i) entry(id('p', i), pin_record(shape, i == 2));
  if (kind == 'r' && shape != Blocks)
    for (std::uint32_t i = 1; i <= n; ++i) entry(id('r', i), wire_record(shape));
}

// How a text spells its lists of records: the document file keys records
// by id in an object, the envelope lists [id, record] pairs in an array.
struct Form {
  std::string_view open_list, close_list, open_entry, between, close_entry;
};
constexpr Form kFileForm{"{", "}", "\"", "\":", ""};
constexpr Form kEnvelopeForm{"[", "]", "[\"", "\",", "]"};

// ,"blocks":..,"pins":..,"routes":.. in the form's spelling.
std::string record_lists(Shape shape, std::uint32_t n, const Form& form) {
  std::string text;
  for (const auto& [kind, key] : {std::pair{'b', "blocks"}, {'p', "pins"}, {'r', "routes"}}) {
    ((text += ",\"") += key) += "\":";
    text += form.open_list;
    bool first = true;
    records(shape, n, kind, [&](const std::string& name, const std::string& record) {
      if (!first) text += ',';
      first = false;
      ((((text += form.open_entry) += name) += form.between) += record) += form.close_entry;
    });
    text += form.close_list;
  }
  return text;
}

// {"version":3,"blocks":{"b1":{..},..},"pins":{..},"routes":{..}}
std::string file_text(Shape shape, std::uint32_t n) {
  return "{\"version\":3" + record_lists(shape, n, kFileForm) + "}";
}

// {"V2":{"snapshot":{..,"blocks":[["b1",{..}],..],..},"origin":"Copy"}}
std::string envelope_text(Shape shape, std::uint32_t n) {
  return R"({"V2":{"snapshot":{"labels":[],"texts":[],"areas":[],"images":[],"assets":[])" +
         record_lists(shape, n, kEnvelopeForm) + R"(},"origin":"Copy"}})";
}

double status_mb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.starts_with(prefix)) return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
  return 0;
}

struct Measured {
  double text_mb = 0;
  double rise_mb = 0;  // resident peak over the start, the text in hand
  double seconds = 0;
  std::size_t entities = 0;  // what the session holds after
  std::size_t commit_ops = 0;  // the op-codes the paste's commit left in last_ops
};

std::size_t entities(const editor::session::Scene& scene) {
  const doc::Content& content = scene.document.content();
  return content.blocks.size() + content.pins.size() + content.routes.size();
}

// In the child: the text made, the peak reset, then the open or the paste.
Measured measure(Side side, Shape shape, std::uint32_t n) {
  Measured out;
  const std::string text = side == Open ? file_text(shape, n) : envelope_text(shape, n);
  out.text_mb = static_cast<double>(text.size()) / 1e6;
  editor::session::Scene scene;
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const double base = status_mb("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  if (side == Open) {
    const auto parsed = store::document_file::parse(text, "paste_memory.json");
    QUERNEL_ASSERT(parsed.has_value(), "the document text reads");
    auto opened = editor::session::lowered_scene(*parsed);
    QUERNEL_ASSERT(opened.has_value(), "the document folds");
    scene = std::move(*opened);
  } else {
    const auto pasted = editor::session::paste_text(scene, text, kDrop, store::DocumentNonce{1});
    QUERNEL_ASSERT(pasted.has_value() && !pasted->empty(), "the envelope pastes");
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.rise_mb = status_mb("VmHWM") - base;
  out.entities = entities(scene);
  out.commit_ops = scene.last_ops.size();
  return out;
}

// Runs `measure` in a child process, so that no earlier heap counts.
Measured in_child(Side side, Shape shape, std::uint32_t n) {
  int fds[2];
  const bool piped = pipe(fds) == 0;
  QUERNEL_ASSERT(piped, "a pipe to the measuring child");
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const Measured measured = measure(side, shape, n);
    if (write(fds[1], &measured, sizeof measured) != static_cast<ssize_t>(sizeof measured)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Measured measured;
  const bool read_all = read(fds[0], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  QUERNEL_ASSERT(read_all, "the measuring child reports");
  return measured;
}

constexpr double kGoalRatio = 2.0;

void BM_PastePeakMemory(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto n = static_cast<std::uint32_t>(state.range(1));
  Measured open;
  Measured paste;
  for (auto _ : state) {
    open = in_child(Open, shape, n);
    paste = in_child(Paste, shape, n);
  }
  if (open.entities != paste.entities) state.SkipWithError("the paste and the open hold different counts");
  const double ratio = paste.rise_mb / open.rise_mb;
  state.counters["file_MB"] = open.text_mb;
  state.counters["envelope_MB"] = paste.text_mb;
  state.counters["open_peak_MB"] = open.rise_mb;
  state.counters["paste_peak_MB"] = paste.rise_mb;
  state.counters["open_s"] = open.seconds;
  state.counters["paste_s"] = paste.seconds;
  state.counters["commit_ops"] = static_cast<double>(paste.commit_ops);
  state.counters["paste_x_open"] = ratio;
  const char* names[] = {"blocks", "wires around a block", "straight wires between facing blocks",
                         "wires around a block with their corners"};
  state.SetLabel(std::string(names[shape]) + "; goal: paste peak <= 2x open: " +
                 (ratio <= kGoalRatio ? "met" : "MISSED"));
}
BENCHMARK(BM_PastePeakMemory)
    ->ArgNames({"shape", "n"})
    ->Args({Blocks, 100000})
    ->Args({Wires, 100000})
    ->Args({FacingWires, 100000})
    ->Args({LaidWires, 100000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
