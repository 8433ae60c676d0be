// fuzz-seconds: 25
// fuzz-flags: -max_len=128 -len_control=0
// Large documents built from a few fuzz bytes, so that faults which need
// size are within reach: long parent chains in either direction, cycles,
// wide scopes, blocks with many pins and wires, ids written again and again,
// block 0, dangling owners, parents and ends, keys out of order. Each
// document is written as a document file and then
//   - read: it must read, and hold the last record written under each id;
//   - folded through its creating commit: the fold must take it or refuse it
//     with exactly the first fault that a plain model of the checks finds;
//   - indexed and walked (descendants, parent chains, a deletion closure).
// A run of the whole is linear in the document, so even the largest inputs
// finish well within the time limit; a quadratic walk would not.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/assert.h"
#include "doc/creating_commit.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fold_error.h"
#include "doc/walks.h"
#include "editor/edit/delete.h"
#include "fuzz_bytes.h"
#include "store/document_file.h"

namespace {

using namespace quernel;

// Entities over all pieces of one document.
constexpr std::uint32_t BUDGET = 60000;

class Input : public fuzz::FuzzBytes {
 public:
  using FuzzBytes::FuzzBytes;
  // Mostly a few, sometimes hundreds or thousands, now and then tens of
  // thousands (which keeps the average run short enough to explore).
  std::uint32_t count() {
    switch (below(16)) {
      case 0: return 1 + byte() * 128u;
      case 1: return 1 + byte() * 32u;
      case 2:
      case 3: return 1 + byte();
      default: return 1 + below(8);
    }
  }
  // First id of a piece: low ids collide with other pieces, high ones don't.
  std::uint32_t base() {
    switch (below(4)) {
      case 0: return below(4);
      case 1: return 1 + byte();
      case 2: return 1 + byte() * 1000u;
      default: return 4294967295u - byte() * 70000u;
    }
  }
};

// What a document holds, id by id, the last record written winning.
struct Model {
  std::map<std::uint32_t, std::uint32_t> blocks;  // id -> parent
  std::map<std::uint32_t, std::uint32_t> pins;    // id -> owner
  struct Wire {
    std::uint32_t owner, from, to;
  };
  std::map<std::uint32_t, Wire> routes;
  std::map<std::uint32_t, std::uint32_t> labels;  // id -> route
  std::map<std::uint32_t, std::uint32_t> texts;   // id -> owner
  std::uint32_t top = 0;
};

// The text of each map, entries in the order written.
struct Text {
  std::string blocks, pins, routes, labels, texts;
  std::string top;

  static void add(std::string& map, std::string key, const std::string& value) {
    if (!map.empty()) map += ',';
    map += '"' + key + "\":" + value;
  }
  std::string document() const {
    std::string out = "{\"version\":3" + top;
    const auto map = [&](const char* key, const std::string& entries) {
      out += std::string(",\"") + key + "\":{" + entries + "}";
    };
    map("blocks", blocks);
    map("pins", pins);
    map("routes", routes);
    map("route_labels", labels);
    map("texts", texts);
    return out + "}";
  }
};

std::string id(char letter, std::uint32_t n) { return letter + std::to_string(n); }
std::string quoted(char letter, std::uint32_t n) { return '"' + id(letter, n) + '"'; }

class Builder {
 public:
  explicit Builder(Input& in) : in_(in) {}

  void block(std::uint32_t n, std::uint32_t parent) {
    model.blocks[n] = parent;
    // The array form or the object form, the parent left out when 0.
    std::string value;
    if (in_array_form_) value = parent == 0 ? "[]" : "[" + quoted('b', parent) + "]";
    else value = parent == 0 ? "{}" : "{\"parent\":" + quoted('b', parent) + "}";
    Text::add(text.blocks, id('b', n), value);
  }
  void pin(std::uint32_t n, std::uint32_t owner, std::uint32_t slot) {
    model.pins[n] = owner;
    Text::add(text.pins, id('p', n),
              "{\"owner\":" + quoted('b', owner) + ",\"slot\":{\"side\":\"" + (slot % 2 ? "East" : "West") +
                  "\",\"offset\":" + std::to_string(slot / 2) + "}}");
  }
  void route(std::uint32_t n, std::uint32_t owner, std::uint32_t from, std::uint32_t to) {
    model.routes[n] = {owner, from, to};
    Text::add(text.routes, id('r', n),
              "[" + quoted('b', owner) + ",\"\",\"Accent0\",[]," + quoted('p', from) + "," + quoted('p', to) + "]");
  }
  void label(std::uint32_t n, std::uint32_t wire) {
    model.labels[n] = wire;
    Text::add(text.labels, id('x', n), "{\"owner\":" + quoted('r', wire) + "}");
  }
  void text_box(std::uint32_t n, std::uint32_t owner) {
    model.texts[n] = owner;
    Text::add(text.texts, id('t', n), "{\"owner\":" + quoted('b', owner) + ",\"text\":\"t\"}");
  }

  // An id the document may or may not hold.
  std::uint32_t some_block() {
    if (model.blocks.empty() || in_.flag()) return in_.base();
    auto it = model.blocks.lower_bound(in_.base());
    return it == model.blocks.end() ? model.blocks.begin()->first : it->first;
  }

  // One piece of the document; false once the budget is spent.
  bool piece() {
    const std::uint32_t n = std::min(in_.count(), BUDGET - std::min(BUDGET, used_));
    if (n == 0) return false;
    used_ += n;
    in_array_form_ = in_.flag();
    const std::uint32_t b = in_.base();
    const auto at = [&](std::uint32_t k) { return b + k; };  // wraps at the top of the range
    switch (in_.below(8)) {
      case 0: {  // a chain, each block inside the next or the previous one
        const bool upward = in_.flag();
        const std::uint32_t end = in_.flag() ? 0 : some_block();
        for (std::uint32_t k = 0; k < n; ++k) {
          const bool last = upward ? k + 1 == n : k == 0;
          block(at(k), last ? end : at(upward ? k + 1 : k - 1));
        }
        break;
      }
      case 1: {  // a cycle of n blocks, with a tail leading into it
        for (std::uint32_t k = 0; k < n; ++k) block(at(k), at((k + 1) % n));
        block(at(n), at(in_.byte() % n));
        break;
      }
      case 2: {  // a wide scope
        block(b, some_block());
        for (std::uint32_t k = 1; k <= n; ++k) block(at(k), b);
        break;
      }
      case 3: {  // one block with many pins, wired pin to pin
        block(b, in_.flag() ? 0 : some_block());
        const std::uint32_t p = in_.base();
        const std::uint32_t r = in_.base();
        const bool dangling = in_.flag();
        for (std::uint32_t k = 0; k < n; ++k) {
          pin(p + k, b, k);
          if (k > 0) route(r + k, b, p + k - 1, dangling && k % 7 == 0 ? p + n + 1 : p + k);
        }
        break;
      }
      case 4: {  // one block written again and again
        for (std::uint32_t k = 0; k < n; ++k) block(b, k + 1 == n ? some_block() : k % 3);
        break;
      }
      case 5: {  // block 0, and blocks whose parent reads 0 (the root, not block 0)
        block(0, in_.flag() ? 0 : some_block());
        for (std::uint32_t k = 1; k <= std::min<std::uint32_t>(n, 64); ++k) block(at(k), 0);
        break;
      }
      case 6: {  // texts and route labels, owned by whatever the bytes name
        const std::uint32_t r = in_.base();
        for (std::uint32_t k = 0; k < n; ++k) {
          text_box(at(k), in_.flag() ? 0 : some_block());
          if (k % 4 == 0) label(at(k), r + k % 16);
        }
        break;
      }
      default: {  // the top block
        model.top = some_block();
        text.top = ",\"top\":" + quoted('b', model.top);
        break;
      }
    }
    return true;
  }

  Model model;
  Text text;

 private:
  Input& in_;
  std::uint32_t used_ = 0;
  bool in_array_form_ = false;
};

// Whether the walk from each block comes back to a block it passed: a walk
// through the blocks held, ending at parent 0 or at an id naming no block.
// Colours every block once, independently of the engine's walks.
std::map<std::uint32_t, bool> cyclic_blocks(const Model& m) {
  enum State { Unknown, OnPath, Good, Bad };
  std::map<std::uint32_t, State> state;
  std::map<std::uint32_t, bool> out;
  for (const auto& [start, parent] : m.blocks) {
    std::vector<std::uint32_t> path;
    std::uint32_t current = start;
    State verdict = Good;
    for (;;) {
      const auto held = m.blocks.find(current);
      if (held == m.blocks.end()) break;
      State& s = state[current];
      if (s == Good || s == Bad) {
        verdict = s;
        break;
      }
      if (s == OnPath) {
        verdict = Bad;
        break;
      }
      s = OnPath;
      path.push_back(current);
      if (held->second == 0) break;
      current = held->second;
    }
    for (const std::uint32_t b : path) state[b] = verdict;
    out[start] = state[start] == Bad;
  }
  return out;
}

// The first fault of the creating commit folded onto the empty document:
// records are created first, then checked kind by kind in ascending id order.
std::optional<doc::FoldError> first_fault(const Model& m) {
  const auto has_block = [&](std::uint32_t b) { return m.blocks.contains(b); };
  const auto is_scope = [&](std::uint32_t b) { return b == 0 || has_block(b); };
  const auto cyclic = cyclic_blocks(m);
  for (const auto& [b, parent] : m.blocks) {
    if (!is_scope(parent)) return doc::FoldError::InvalidBlockParent{doc::BlockId{b}, doc::BlockId{parent}};
    if (cyclic.at(b)) return doc::FoldError::BlockCycle{doc::BlockId{b}};
  }
  for (const auto& [p, owner] : m.pins)
    if (!is_scope(owner)) return doc::FoldError::InvalidPinOwner{doc::PinId{p}, doc::BlockId{owner}};
  for (const auto& [r, wire] : m.routes) {
    if (!is_scope(wire.owner)) return doc::FoldError::InvalidRouteOwner{doc::RouteId{r}, doc::BlockId{wire.owner}};
    if (!m.pins.contains(wire.from)) return doc::FoldError::InvalidRouteFrom{doc::RouteId{r}, doc::PinId{wire.from}};
    if (!m.pins.contains(wire.to)) return doc::FoldError::InvalidRouteTo{doc::RouteId{r}, doc::PinId{wire.to}};
  }
  for (const auto& [x, wire] : m.labels)
    if (!m.routes.contains(wire))
      return doc::FoldError::InvalidRouteLabelOwner{doc::RouteLabelId{x}, doc::RouteId{wire}};
  for (const auto& [t, owner] : m.texts)
    if (!is_scope(owner)) return doc::FoldError::InvalidTextOwner{doc::TextId{t}, doc::BlockId{owner}};
  if (m.top != 0 && !has_block(m.top)) return doc::FoldError::InvalidTop{doc::BlockId{m.top}};
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  Builder builder(in);
  for (int pieces = 0; pieces < 12 && !in.done(); ++pieces)
    if (!builder.piece()) break;
  const Model& model = builder.model;

  const std::string text = builder.text.document();
  const auto parsed = store::document_file::parse(text, "structured.json");
  QUERNEL_ASSERT(parsed.has_value(), "a written document reads: {}", parsed.error().message);
  // The last record written under each id, and nothing else.
  QUERNEL_ASSERT(parsed->content().blocks.size() == model.blocks.size(), "one block per id written");
  for (const auto& [b, parent] : model.blocks) {
    const doc::Block* block = parsed->block(doc::BlockId{b});
    QUERNEL_ASSERT(block != nullptr && block->parent == doc::BlockId{parent}, "b{} holds the last record written", b);
  }
  QUERNEL_ASSERT(parsed->content().pins.size() == model.pins.size(), "one pin per id written");
  QUERNEL_ASSERT(parsed->content().routes.size() == model.routes.size(), "one route per id written");

  // The fold refuses exactly what the model refuses, naming the same fault.
  const auto commit = doc::creating_commit(*parsed, "Load");
  const auto folded = commit ? doc::Document().try_apply(*commit) : std::expected<doc::Document, doc::FoldError>{};
  const auto expected = first_fault(model);
  QUERNEL_ASSERT(folded.has_value() == !expected.has_value(), "the fold and the model agree on refusing");
  QUERNEL_ASSERT(!expected || folded.error() == *expected, "the fold refuses with {}, the model with {}",
                 folded ? "nothing" : doc::display_text(folded.error()), expected ? doc::display_text(*expected) : "");

  // Walks over whatever the file holds end, each block listed once.
  doc::DocIndex index;
  const doc::DocView view = index.view(*parsed);
  const std::vector<doc::BlockId> below_root = doc::descendants(index, doc::ROOT);
  std::unordered_set<doc::BlockId> listed(below_root.begin(), below_root.end());
  QUERNEL_ASSERT(listed.size() == below_root.size() && below_root.size() <= model.blocks.size(),
                 "the walk from the root lists each block once");
  // A few blocks from either end of the id range: their chains, and what
  // deleting them would take along.
  std::vector<editor::edit::Target> targets;
  std::vector<std::uint32_t> asked;
  for (auto it = model.blocks.begin(); it != model.blocks.end() && asked.size() < 3; ++it) asked.push_back(it->first);
  if (!model.blocks.empty()) asked.push_back(model.blocks.rbegin()->first);
  for (const std::uint32_t b : asked) {
    QUERNEL_ASSERT(!doc::parent_chain(*parsed, doc::BlockId{b}).empty(), "a held block starts its chain");
    targets.emplace_back(doc::BlockId{b});
  }
  const auto closure = editor::edit::Closure::of(view, targets);
  QUERNEL_ASSERT(closure.blocks.size() <= model.blocks.size(), "a closure holds blocks of the document");
  return 0;
}
