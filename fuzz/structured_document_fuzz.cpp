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

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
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
  // Mostly a few, sometimes hundreds, now and then thousands or tens of
  // thousands: about one document in three holds a piece of a thousand or
  // more, which keeps the average run short enough to explore.
  std::uint32_t count() {
    switch (below(64)) {
      case 0: return 1 + byte() * 128u;
      case 1: return 1 + byte() * 32u;
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 9: return 1 + byte();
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

// Appends "b12" (quoted) to the text, with no string made on the way:
// documents run to tens of thousands of entries.
void append_id(std::string& out, char letter, std::uint32_t n) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out += '"';
  out += letter;
  out.append(digits, end);
  out += '"';
}

// The text of each map, entries in the order written.
struct Text {
  std::string blocks, pins, routes, labels, texts;
  std::string top;

  // Starts the entry of the id in the map: its key and the colon.
  static std::string& add(std::string& map, char letter, std::uint32_t n) {
    if (!map.empty()) map += ',';
    append_id(map, letter, n);
    map += ':';
    return map;
  }
  std::string document() const {
    std::string out;
    out.reserve(blocks.size() + pins.size() + routes.size() + labels.size() + texts.size() + top.size() + 128);
    out += "{\"version\":3";
    out += top;
    const auto map = [&](std::string_view key, const std::string& entries) {
      out += ",\"";
      out += key;
      out += "\":{";
      out += entries;
      out += '}';
    };
    map("blocks", blocks);
    map("pins", pins);
    map("routes", routes);
    map("route_labels", labels);
    map("texts", texts);
    out += '}';
    return out;
  }
};

std::string quoted(char letter, std::uint32_t n) {
  std::string out;
  append_id(out, letter, n);
  return out;
}

class Builder {
 public:
  explicit Builder(Input& in) : in_(in) {}

  void block(std::uint32_t n, std::uint32_t parent) {
    model.blocks[n] = parent;
    // The array form or the object form, the parent left out when 0.
    std::string& out = Text::add(text.blocks, 'b', n);
    if (parent == 0) {
      out += in_array_form_ ? "[]" : "{}";
      return;
    }
    out += in_array_form_ ? "[" : "{\"parent\":";
    append_id(out, 'b', parent);
    out += in_array_form_ ? ']' : '}';
  }
  void pin(std::uint32_t n, std::uint32_t owner, std::uint32_t slot) {
    model.pins[n] = owner;
    std::string& out = Text::add(text.pins, 'p', n);
    out += "{\"owner\":";
    append_id(out, 'b', owner);
    out += slot % 2 ? ",\"slot\":{\"side\":\"East\",\"offset\":" : ",\"slot\":{\"side\":\"West\",\"offset\":";
    out += std::to_string(slot / 2);
    out += "}}";
  }
  void route(std::uint32_t n, std::uint32_t owner, std::uint32_t from, std::uint32_t to) {
    model.routes[n] = {owner, from, to};
    std::string& out = Text::add(text.routes, 'r', n);
    out += '[';
    append_id(out, 'b', owner);
    out += ",\"\",\"Accent0\",[],";
    append_id(out, 'p', from);
    out += ',';
    append_id(out, 'p', to);
    out += ']';
  }
  void label(std::uint32_t n, std::uint32_t wire) {
    model.labels[n] = wire;
    std::string& out = Text::add(text.labels, 'x', n);
    out += "{\"owner\":";
    append_id(out, 'r', wire);
    out += '}';
  }
  void text_box(std::uint32_t n, std::uint32_t owner) {
    model.texts[n] = owner;
    std::string& out = Text::add(text.texts, 't', n);
    out += "{\"owner\":";
    append_id(out, 'b', owner);
    out += ",\"text\":\"t\"}";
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
// Colours every block once, independently of the engine's walks; the
// answers stand in the order of the model's blocks.
std::vector<bool> cyclic_blocks(const Model& m) {
  enum State : std::uint8_t { Unknown, OnPath, Good, Bad };
  // The blocks by position in id order, so that the walk needs no map of
  // its own (documents run to tens of thousands of blocks).
  std::vector<std::uint32_t> ids;
  std::vector<std::uint32_t> parents;
  ids.reserve(m.blocks.size());
  parents.reserve(m.blocks.size());
  for (const auto& [b, parent] : m.blocks) {
    ids.push_back(b);
    parents.push_back(parent);
  }
  const auto position = [&](std::uint32_t b) -> std::optional<std::size_t> {
    const auto it = std::ranges::lower_bound(ids, b);
    if (it == ids.end() || *it != b) return std::nullopt;
    return static_cast<std::size_t>(it - ids.begin());
  };
  std::vector<State> state(ids.size(), Unknown);
  std::vector<bool> out(ids.size());
  std::vector<std::size_t> path;
  for (std::size_t start = 0; start < ids.size(); ++start) {
    path.clear();
    std::optional<std::size_t> current = start;
    State verdict = Good;
    while (current) {
      State& s = state[*current];
      if (s == Good || s == Bad) {
        verdict = s;
        break;
      }
      if (s == OnPath) {
        verdict = Bad;
        break;
      }
      s = OnPath;
      path.push_back(*current);
      if (parents[*current] == 0) break;
      current = position(parents[*current]);
    }
    for (const std::size_t k : path) state[k] = verdict;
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
  std::size_t k = 0;
  for (const auto& [b, parent] : m.blocks) {
    if (!is_scope(parent)) return doc::FoldError::InvalidBlockParent{doc::BlockId{b}, doc::BlockId{parent}};
    if (cyclic[k++]) return doc::FoldError::BlockCycle{doc::BlockId{b}};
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
  std::vector<doc::BlockId> listed = doc::descendants(index, doc::ROOT);
  std::ranges::sort(listed);
  QUERNEL_ASSERT(std::ranges::adjacent_find(listed) == listed.end() && listed.size() <= model.blocks.size(),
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
