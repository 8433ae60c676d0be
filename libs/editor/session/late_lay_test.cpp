// A session lays a scope's wires when the scope is first drawn or asked
// about, not every scope's at the first draw. Against a session whose whole
// document is laid at once: random documents of nested scopes, random steps
// (entering any scope, edits that reach other scopes through a block's
// pins, drag frames, undo), and after each step what the current scope
// draws, every wire of every scope the session has laid and the accents it
// holds.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "doc/pin_slot.h"
#include "doc/waypoint.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/author_wire.h"
#include "editor/session/testing/random_picks.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/lay/laid_scopes.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/scene.h"
#include "geom/grid.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

constexpr float CELL = geom::grid::GRID_SIZE;

geom::Rect cells(float x, float y, float w, float h) { return {{x * CELL, y * CELL}, {(x + w) * CELL, (y + h) * CELL}}; }

// A document of nested scopes: blocks up to five deep, each with two West
// and two East pins whose ports stand inside it, and in each scope wires
// along its row of child blocks and from its own ports to them; some wires
// store a corner, the others are left to the router.
class NestedDocument {
 public:
  explicit NestedDocument(std::uint32_t seed) : picks_(seed) {}

  Scene build() {
    scope(std::nullopt, 0);
    auto scene = Scene::make(std::move(ops_));
    EXPECT_TRUE(scene.has_value());
    return std::move(*scene);
  }

 private:
  struct Pins {
    doc::PinId west[2];
    doc::PinId east[2];
  };

  Pins block(doc::BlockId id, std::optional<doc::BlockId> parent, float x, float y) {
    ops_.push_back(block_in(id, parent, cells(x, y, 8, 7)));
    Pins pins{};
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
      pins.west[slot] = doc::PinId{next_pin_++};
      ops_.push_back(pin_at(pins.west[slot], id, "w", slot, doc::PinSide::West, cells(1, 3 + 4.0f * slot, 3, 2)));
      pins.east[slot] = doc::PinId{next_pin_++};
      ops_.push_back(pin_at(pins.east[slot], id, "e", slot, doc::PinSide::East, cells(60, 3 + 4.0f * slot, 3, 2)));
    }
    return pins;
  }

  void wire(std::optional<doc::BlockId> owner, doc::PinId from, doc::PinId to) {
    doc::Route r;
    r.owner = owner.value_or(doc::ROOT);
    r.from = from;
    r.to = to;
    r.role = static_cast<doc::Role>(picks_.pick(9));
    if (picks_.pick(2) == 0) r.waypoints = {doc::Waypoint{{20 + picks_.pick(30), 5 + picks_.pick(12)}, false}};
    ops_.push_back(doc::op::create(doc::RouteId{next_route_++}, std::move(r)));
  }

  // The scope's children, wired in a row, each filled in turn; its own
  // ports (none at the root) wired to the first and the last.
  void scope(std::optional<doc::BlockId> here, int depth, const Pins* own = nullptr) {
    const int count = depth == 0 ? 3 : 1 + picks_.pick(depth == 3 ? 1 : 2);
    std::vector<Pins> children;
    std::vector<doc::BlockId> ids;
    for (int k = 0; k < count; ++k) {
      const doc::BlockId id{next_block_++};
      ids.push_back(id);
      children.push_back(block(id, here, 4.0f + 16.0f * static_cast<float>(k), 4.0f + static_cast<float>(picks_.pick(6))));
    }
    for (std::size_t k = 0; k + 1 < children.size(); ++k)
      wire(here, children[k].east[picks_.pick(2)], children[k + 1].west[picks_.pick(2)]);
    if (own != nullptr && !children.empty()) {
      wire(here, own->west[0], children.front().west[1]);
      wire(here, children.back().east[0], own->east[1]);
    }
    if (depth < 4)
      for (std::size_t k = 0; k < children.size(); ++k) scope(ids[k], depth + 1, &children[k]);
  }

  testing::RandomPicks picks_;
  std::vector<doc::OpCodes> ops_;
  std::uint32_t next_block_ = 1;
  std::uint32_t next_pin_ = 1000;
  std::uint32_t next_route_ = 5000;
};

// The path from the root down to the block.
BlockPath path_to(const doc::Document& document, doc::BlockId block) {
  std::vector<doc::BlockId> ids;
  for (const doc::Block* at = document.block(block); at != nullptr; at = document.block(at->parent)) {
    ids.push_back(block);
    block = at->parent;
  }
  std::reverse(ids.begin(), ids.end());
  return BlockPath(ids);
}

// What the session draws of its current scope, as a host draws it.
std::vector<paint::DrawOp> drawn(Scene& scene) {
  testing::DrawFixture fixture;
  widget::Drawing view = scene.drawing();
  view.refresh_text_extents(fixture.ctx());
  widget::draw_scene(view, fixture.ctx());
  return fixture.ops();
}

// A session over the same document and scope with every wire of the
// document laid and every accent taken before it draws.
Scene full_session(const Scene& late) {
  Scene full;
  full.document = late.document;
  full.scopes = late.scopes;
  const doc::DocView view = full.index.view(full.document);
  widget::refresh_routes(full.presentation, view);
  full.presentation.refresh_accents(full.document);
  return full;
}

// The wires and accents the late session holds laid that differ from the
// full session's, one line each.
std::vector<std::string> laid_differences(const Scene& late, const Scene& full) {
  std::vector<std::string> out;
  for (const auto& [id, route] : late.document.content().routes) {
    if (!widget::scope_laid(late.presentation, late.document, route->owner)) continue;
    const presentation::RouteGeometry* mine = late.presentation.route(id);
    const presentation::RouteGeometry* theirs = full.presentation.route(id);
    if ((mine == nullptr) != (theirs == nullptr) || (mine != nullptr && !(*mine == *theirs)))
      out.push_back(fmt::format("r{} in scope b{}", id.value, route->owner.value));
  }
  const auto& accents = late.presentation.accents;
  for (const auto& [key, accent] : full.presentation.accents.table) {
    const auto it = accents.table.find(key);
    const bool taken = !accents.scopes || accents.scopes->contains(key.scope);
    if (it == accents.table.end() ? taken : it->second != accent)
      out.push_back(fmt::format("the accent of p{} in scope b{}", key.pin.value, key.scope.value));
  }
  for (const auto& [key, accent] : accents.table)
    if (!full.presentation.accents.table.contains(key))
      out.push_back(fmt::format("an accent of p{} in scope b{} the document lacks", key.pin.value, key.scope.value));
  return out;
}

class Replay {
 public:
  Replay(Scene scene, std::uint32_t seed) : scene_(std::move(scene)), picks_(seed) {}

  void run(int steps) {
    check("start");
    for (int i = 0; i < steps; ++i) step(fmt::format("step {}", i));
  }

 private:
  void check(const std::string& what) {
    const std::vector<paint::DrawOp> mine = drawn(scene_);
    Scene full = full_session(scene_);
    EXPECT_TRUE(mine == drawn(full)) << what << ": scope " << scene_.scopes.to_string() << " draws otherwise";
    const std::vector<std::string> diffs = laid_differences(scene_, full);
    EXPECT_TRUE(diffs.empty()) << what << ": " << diffs.size() << " differ, first " << diffs.front();
  }

  // The operation committed on the session and on one with every wire
  // laid: the rider reads the wires of each scope it solves, so the
  // documents must come out equal.
  void commit(const std::string& what, const std::function<void(widget::Drawing&)>& op) {
    history_.push_back(scene_.document);
    Scene full = full_session(scene_);
    const auto done = scene_.commit(op);
    EXPECT_TRUE(done.has_value()) << what;
    EXPECT_TRUE(full.commit(op).has_value()) << what;
    EXPECT_TRUE(scene_.document == full.document) << what << ": the committed documents differ";
    check(what);
  }

  std::vector<doc::BlockId> children() {
    const widget::Drawing d = scene_.drawing();
    const doc::DocView view = d.read();
    return child_blocks(view.doc, view.index, d.scope());
  }

  void step(const std::string& at) {
    const std::vector<doc::BlockId> here = children();
    const int kind = picks_.pick(10);
    if (kind <= 2 || here.empty()) {
      // Into any scope of the document, however deep, or back to the root.
      std::vector<doc::BlockId> blocks;
      for (const auto& [id, block] : scene_.document.content().blocks) blocks.push_back(id);
      scene_.scopes = blocks.empty() || picks_.pick(5) == 0 ? BlockPath() : path_to(scene_.document, picks_.one_of(blocks));
      check(at + " enter " + scene_.scopes.to_string());
      return;
    }
    if (kind == 3 && !history_.empty()) {
      scene_.document = picks_.one_of(history_);
      check(at + " undo");
      return;
    }
    const doc::BlockId b = picks_.one_of(here);
    const ShapeId shape = ShapeId::rect(b);
    const geom::Vec2 delta{picks_.cells(-2, 2), picks_.cells(-2, 2)};
    switch (kind) {
      case 4:
      case 5:
        commit(at + " move", [&](widget::Drawing& d) { d.move_shape(shape, delta); });
        return;
      case 6: {
        // A pin sent to the other side of its block turns its port around
        // inside, in a scope the host may never have drawn.
        std::vector<std::pair<doc::PinId, doc::PinSlot>> pins;
        for (const auto& [id, pin] : scene_.drawing().block_pins(b)) {
          const doc::PinSide other = pin->slot.side == doc::PinSide::West ? doc::PinSide::East : doc::PinSide::West;
          pins.emplace_back(id, doc::PinSlot{other, pin->slot.offset + 2});
        }
        if (pins.empty()) return;
        const auto [pin, slot] = picks_.one_of(pins);
        commit(at + " pin across", [&](widget::Drawing& d) { d.move_pin_snapped(pin, slot); });
        return;
      }
      case 7:
        // A block and all it holds; at the root, only now and then.
        if (scene_.scopes.is_root() && picks_.pick(3) != 0) return;
        commit(at + " delete", [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Shape{shape}); });
        return;
      case 8: {
        std::vector<doc::PinId> pins;
        const widget::Drawing d = scene_.drawing();
        for (const doc::BlockId child : here)
          for (const auto& [id, pin] : d.block_pins(child)) pins.push_back(id);
        if (pins.empty()) return;
        const doc::PinId from = picks_.one_of(pins);
        const doc::PinId to = picks_.one_of(pins);
        const doc::RouteId id{scene_.document.ids().routes + 1};
        commit(at + " new wire", [&](widget::Drawing& wired) { testing::author_wire(wired, from, to, id); });
        return;
      }
      default: {
        // A drag shown but not committed.
        const widget::Move moves[] = {{shape, delta}};
        (void)scene_.drawing().suppose_drag(moves);
        check(at + " drag frame");
        return;
      }
    }
  }

  Scene scene_;
  testing::RandomPicks picks_;
  std::vector<doc::Document> history_;
};

TEST(LateLay, ScopesLaidWhenFirstDrawnMatchTheWholeDocumentLaidAtOnce) {
  for (const std::uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    Replay(NestedDocument(seed).build(), seed).run(30);
  }
}

// Drawing one scope lays that scope alone; the refresh that lays the
// whole document still lays every scope.
TEST(LateLay, DrawingAScopeLaysThatScopeAlone) {
  Scene scene = NestedDocument(4).build();
  const doc::DocView view = scene.index.view(scene.document);
  std::vector<doc::BlockId> wired;
  for (const auto& [key, members] : view.index.blocks)
    if (!members.routes.empty() && key != doc::ROOT) wired.push_back(key);
  ASSERT_GE(wired.size(), 2u);
  const doc::BlockId entered = wired.front();
  scene.scopes = path_to(scene.document, entered);
  (void)scene.drawing();
  for (const doc::BlockId scope : wired)
    EXPECT_EQ(widget::scope_laid(scene.presentation, scene.document, scope), scope == entered) << "b" << scope.value;
  EXPECT_FALSE(widget::scope_laid(scene.presentation, scene.document, doc::ROOT));

  // A label put on a wire of a scope never drawn lays that scope first.
  const doc::BlockId other = wired.back();
  const doc::RouteId wire = view.index.scope(other)->routes.ids().front();
  {
    widget::Drawing d = scene.drawing();
    EXPECT_TRUE(d.add_route_label(wire, {0.0f, 0.0f}).has_value());
  }
  EXPECT_TRUE(widget::scope_laid(scene.presentation, scene.document, other));

  widget::refresh_routes(scene.presentation, view);
  for (const doc::BlockId scope : wired) EXPECT_TRUE(widget::scope_laid(scene.presentation, scene.document, scope));
  for (const auto& [id, route] : scene.document.content().routes) EXPECT_NE(scene.presentation.route(id), nullptr);
}

}  // namespace
}  // namespace quernel::editor::session
