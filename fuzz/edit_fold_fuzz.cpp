// fuzz-seconds: 30
// Every commit an edit seals must fold. The input describes a small document,
// with whatever a file may hold (dangling owners and ends, parent cycles, a
// block numbered 0, coordinates at the extent), then a run of edits with
// their arguments; each edit's op-codes are folded and the result carried on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/assert.h"
#include "doc/commit.h"
#include "doc/content.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fold_error.h"
#include "editor/edit/create.h"
#include "editor/edit/create_pin.h"
#include "editor/edit/create_route.h"
#include "editor/edit/delete.h"
#include "editor/edit/pin_slots.h"
#include "editor/edit/route_edit.h"
#include "editor/edit/wrap_top.h"

#include "fuzz_bytes.h"

namespace {

using namespace quernel;
using namespace quernel::editor::edit;

// Shapes fuzzer bytes into values aimed at the document's edges: coordinates and sizes near
// 1048576, slot offsets at or past it, and pixels far out. Past the input's end every draw reads
// 0, which picks the last case of each choice.
class Input : public fuzz::FuzzBytes {
 public:
  using FuzzBytes::FuzzBytes;
  // Mostly small, sometimes at or past the document extent.
  std::int32_t coordinate() {
    // Three byte values in eight give an edge value. For example, bytes 0 then 2 give 1048576 - 2
    // = 1048574, and bytes 2 then 3 give 1048579, past the extent. Otherwise one byte read as int8
    // gives -128..127.
    switch (below(8)) {
      case 0: return 1048576 - static_cast<std::int32_t>(below(4));
      case 1: return -1048576 + static_cast<std::int32_t>(below(4));
      case 2: return static_cast<std::int32_t>(below(4)) + 1048576;
      default: return static_cast<std::int32_t>(static_cast<std::int8_t>(byte()));
    }
  }
  // One time in eight a size of 1048570..1048577, otherwise 0..23, so zero-sized rects occur.
  std::uint32_t size() { return below(8) == 0 ? 1048570 + below(8) : below(24); }
  float pixel() {
    // One time in sixteen an extreme float. Otherwise two bytes form a signed 16-bit value,
    // divided by 4 into quarter-pixel steps between -8192 and 8191.75.
    if (below(16) == 0) return flag() ? 1e30f : -1.7e7f;
    return static_cast<float>(static_cast<std::int16_t>(byte() | (byte() << 8))) / 4.0f;
  }
  geom::Rect box() {
    const geom::Pos2 a{pixel(), pixel()};
    // The extent on each axis is 0..199 pixels added to the corner, so empty boxes occur.
    return {a, {a.x + static_cast<float>(below(200)), a.y + static_cast<float>(below(200))}};
  }
  doc::PinSlot slot() {
    // Offset 0..6 usually; one time in sixteen 1048576..1048578.
    return {flag() ? doc::PinSide::East : doc::PinSide::West, below(16) == 0 ? 1048576 + below(3) : below(7)};
  }
};

doc::GridRect rect(Input& in) { return {{in.coordinate(), in.coordinate()}, {in.size(), in.size()}}; }

// Builds a document without checks, as a file might hold it. Block ids are drawn from 0..9, while
// parents, owners and the title block's top are drawn from 0..10, so some name no block. A block
// may be its own parent, and parents may form cycles. The same id may be drawn more than once.
doc::Document document_from(Input& in) {
  // The names include an empty one and some that look numbered, including 4294967295 and one with
  // leading zeros.
  static const char* names[] = {"", "Port 1", "Port 4294967295", "p", "Port 007"};
  doc::Content content;
  for (std::uint32_t n = in.below(8); n > 0; --n) {
    doc::Block block;
    block.parent = doc::BlockId{in.below(11)};
    block.rect = rect(in);
    block.locked = in.below(4) == 0;
    block.title.name = in.flag() ? "Block 1" : "";
    content.put(doc::BlockId{in.below(10)}, block);
  }
  for (std::uint32_t n = in.below(10); n > 0; --n) {
    doc::Pin pin;
    pin.owner = doc::BlockId{in.below(11)};
    pin.slot = in.slot();
    pin.name = names[in.below(5)];
    pin.rect = rect(in);
    content.put(doc::PinId{in.below(12)}, pin);
  }
  for (std::uint32_t n = in.below(6); n > 0; --n) {
    doc::Route route;
    route.owner = doc::BlockId{in.below(11)};
    route.from = doc::PinId{in.below(12)};
    route.to = doc::PinId{in.below(12)};
    // Up to three waypoints, each a grid point and a flag.
    for (std::uint32_t c = in.below(4); c > 0; --c) route.waypoints.push_back({{in.coordinate(), in.coordinate()}, in.flag()});
    content.put(doc::RouteId{in.below(8)}, route);
  }
  for (std::uint32_t n = in.below(6); n > 0; --n)
    content.put(doc::RouteLabelId{in.below(8)}, doc::RouteLabel{doc::RouteId{in.below(8)}, doc::FracVal{in.byte()}});
  // Each round adds one text, one area and one image, each with an owner that may be missing.
  for (std::uint32_t n = in.below(3); n > 0; --n) {
    doc::Text text;
    text.owner = doc::BlockId{in.below(11)};
    content.put(doc::TextId{in.below(4)}, text);
    doc::Area area;
    area.owner = doc::BlockId{in.below(11)};
    content.put(doc::AreaId{in.below(4)}, area);
    doc::Image image;
    image.owner = doc::BlockId{in.below(11)};
    content.put(doc::ImageId{in.below(4)}, image);
  }
  content.title_block.top = doc::BlockId{in.below(11)};
  return doc::Document(std::move(content));
}

// Ids run 0..11 for every kind. Routes are put only as 0..7, so route ids 8..11 always dangle.
Target target(Input& in) {
  const std::uint32_t id = in.below(12);
  switch (in.below(6)) {
    case 0: return doc::BlockId{id};
    case 1: return doc::PinId{id};
    case 2: return doc::TextId{id};
    case 3: return doc::AreaId{id};
    case 4: return doc::ImageId{id};
    default: return doc::RouteId{id};
  }
}

// Picks one of 17 edits (the default takes 16) and pushes its ops onto b; the caller seals and
// folds them. Edits that need an unlocked scope skip when proof yields none.
void run_edit(Input& in, doc::DocView view, std::vector<UnlockedScope>& proofs, doc::CommitBuilder& b) {
  const doc::Document& d = view.doc;
  // A proof for this document, or one kept from an earlier document.
  const auto proof = [&]() -> std::optional<UnlockedScope> {
    // One time in three, when proofs are kept, reuses an earlier proof, possibly taken on an
    // earlier document, so edits also run with a stale proof.
    if (!proofs.empty() && in.below(3) == 0) return proofs[in.below(static_cast<std::uint32_t>(proofs.size()))];
    const std::uint32_t block = in.below(11);
    // Block draw 10 stands for the root scope. UnlockedScope::of may refuse, for example for a
    // locked block.
    auto p = UnlockedScope::of(d, block == 10 ? Scope::root() : Scope::of_block(doc::BlockId{block}));
    // At most eight proofs are kept for reuse.
    if (p && proofs.size() < 8) proofs.push_back(*p);
    return p;
  };
  switch (in.below(17)) {
    case 0: if (auto p = proof()) block(view, *p, doc::BlockId{in.below(12)}, in.box(), b); break;
    case 1: if (auto p = proof()) area(view, *p, doc::AreaId{in.below(5)}, in.box(), b); break;
    case 2: if (auto p = proof()) text_box(view, *p, doc::TextId{in.below(5)}, in.box().min, b); break;
    case 3: wire_label(view, doc::RouteId{in.below(8)}, doc::RouteLabelId{in.below(9)}, doc::FracVal{in.byte()}, b); break;
    case 4: if (auto p = proof()) pin(view, *p, in.slot(), doc::PinId{in.below(13)}, b); break;
    case 5: if (auto p = proof()) port(view, *p, doc::PinId{in.below(13)}, in.box(), b); break;
    case 6: {
      auto owner = proof();
      if (!owner) break;
      std::vector<doc::Waypoint> corners;
      for (std::uint32_t c = in.below(3); c > 0; --c) corners.push_back({{in.coordinate(), in.coordinate()}, in.flag()});
      std::optional<RouteEnd> end;
      // The far end is either a pin id that may not exist or a slot on a second proven scope; with
      // neither, no route is made.
      if (in.flag()) {
        end = RouteEnd::Pin{doc::PinId{in.below(12)}};
      } else if (auto p = proof()) {
        end = RouteEnd::Slot{*p, in.slot()};
      }
      if (end)
        route(view, RouteStamp{std::move(corners), *owner, *end, doc::PinId{in.below(13)}, doc::RouteId{in.below(9)},
                               doc::PinId{in.below(12)}}, b);
      break;
    }
    case 7: wrap_top(view, doc::BlockId{in.below(12)}, b); break;
    case 8: {
      std::vector<SolvedRoute> solved;
      for (std::uint32_t n = in.below(3); n > 0; --n)
        solved.push_back({doc::RouteId{in.below(8)}, {{{in.coordinate(), in.coordinate()}, in.flag()}}});
      reroute(view, doc::RouteId{in.below(8)}, solved, b);
      break;
    }
    case 9: {
      std::vector<std::pair<doc::RouteLabelId, doc::FracVal>> labels;
      for (std::uint32_t n = in.below(3); n > 0; --n) labels.push_back({doc::RouteLabelId{in.below(8)}, doc::FracVal{in.byte()}});
      commit_route_edit(d, RouteEdit{{{{in.coordinate(), in.coordinate()}, false}}, labels, doc::RouteId{in.below(8)}}, b);
      break;
    }
    case 10: place_wire_label(view, doc::RouteLabelId{in.below(8)}, doc::FracVal{in.byte()}, b); break;
    case 11: {
      std::vector<Target> targets;
      for (std::uint32_t n = in.below(4); n > 0; --n) targets.push_back(target(in));
      selection(view, targets, b);
      break;
    }
    case 12: {
      std::vector<doc::PinId> pins;
      for (std::uint32_t n = in.below(4); n > 0; --n) pins.push_back(doc::PinId{in.below(12)});
      nudge_pins(view, pins, static_cast<std::int8_t>(in.byte()), b);
      break;
    }
    case 13: flip_vertical(view, doc::BlockId{in.below(11)}, b); break;
    case 14: move_pin(view, doc::PinId{in.below(12)}, in.slot().offset, in.flag() ? doc::PinSide::East : doc::PinSide::West, b); break;
    case 15:
      if (in.flag()) flip_pins(view, doc::BlockId{in.below(11)}, b);
      else flip_pins(view, doc::PinId{in.below(12)}, b);
      break;
    default: {
      // What the gesture layer's relocation does with a fitting group.
      std::vector<PinPlacement> group;
      for (std::uint32_t n = in.below(3); n > 0; --n) group.push_back({doc::PinId{in.below(12)}, in.slot()});
      // Applies only groups that relocation_fits accepts, and pushes an update only for a pin
      // whose slot changes.
      if (!relocation_fits(view, group)) break;
      for (const PinPlacement& p : group)
        if (d.pin(p.pin)->slot != p.slot) b.push(doc::op::update(p.pin, doc::PinUpdate::Slot{p.slot}));
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  doc::Document document = document_from(in);
  // One index serves every step; a fresh view is taken of each step's document.
  doc::DocIndex index;
  std::vector<UnlockedScope> proofs;
  // At most 24 edits, stopping once the bytes run out. Each folded document feeds the next edit,
  // so later edits act on what earlier ones made.
  for (int step = 0; step < 24 && !in.done(); ++step) {
    doc::CommitBuilder builder{"edit", {}};
    run_edit(in, index.view(document), proofs, builder);
    const auto commit = std::move(builder).seal();
    // An edit that seals no commit leaves the document as it is.
    if (!commit) continue;
    auto folded = document.try_apply(*commit);
    // A commit that fails to fold stops the run, printing the fold error and the commit's debug
    // text.
    QUERNEL_ASSERT(folded, "an edit sealed a commit that does not fold: {}\n{}", folded.error(),
                   doc::debug_text(*commit));
    document = std::move(*folded);
  }
  return 0;
}
