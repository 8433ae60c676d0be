// The session's cheap paths (the refresh that lays only what changed, the
// preview that puts back what it overwrote) against the full path: random
// edit sequences on the sample grids, on settled grids and on a deep
// document, each step compared with a fresh session over the same document
// whose wires are laid in full.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/clipboard_paste.h"
#include "editor/edit/clipboard_snapshot.h"
#include "editor/edit/delete.h"
#include "editor/edit/resize.h"
#include "editor/edit/scope.h"
#include "editor/gesture/vacated_rects.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/author_wire.h"
#include "editor/session/testing/laid_in_full.h"
#include "editor/session/testing/random_picks.h"
#include "editor/widget/solve/routing_ride.h"
#include "editor/widget/solve/settle_corners.h"
#include "editor/widget/solve/testing/deferred_wires.h"
#include "editor/shape/world_rect.h"
#include "geom/grid.h"
#include "store/document_nonce.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;
using Operation = std::function<void(widget::Drawing&)>;
using editor::testing::geometry_differences;

// A session over the document with nothing cached, at the given scope.
Scene fresh_over(const doc::Document& document, const BlockPath& scopes) {
  Scene fresh;
  fresh.document = document;
  fresh.scopes = scopes;
  return fresh;
}

class Replay {
 public:
  Replay(Scene scene, std::uint32_t seed) : scene_(std::move(scene)), picks_(seed) {}

  // Runs `steps` random steps; every difference from the full path fails.
  void run(int steps) {
    check("start");
    for (int i = 0; i < steps; ++i) step(i);
  }

 private:
  int pick(int n) { return picks_.pick(n); }
  float cells(int lo, int hi) { return picks_.cells(lo, hi); }

  void check(const std::string& what) {
    const std::vector<std::string> diffs = geometry_differences(scene_);
    EXPECT_TRUE(diffs.empty()) << what << ": " << diffs.size() << " wires differ, first " << diffs.front();
  }

  // The operation committed on the session and on a fresh session over the
  // same document: the documents must come out equal.
  void commit(const std::string& what, const Operation& op) {
    Scene fresh = fresh_over(scene_.document, scene_.scopes);
    const auto mine = scene_.commit([&](widget::Drawing& d) {
      op(d);
      same_ride(d, what);
    });
    const auto theirs = fresh.commit(op);
    ASSERT_EQ(mine.has_value(), theirs.has_value()) << what;
    EXPECT_TRUE(scene_.document == fresh.document) << what << ": the committed documents differ";
    check(what);
  }

  // The rider's op-codes for the gesture as it stands, solved on the lent
  // geometry and on a copy of every wire's: the same, and the lent geometry
  // comes back as it was.
  static void same_ride(const widget::Drawing& d, const std::string& what) {
    const std::vector<doc::OpCodes>& ops = d.gesture.builder.ops;
    if (ops.empty()) return;
    const std::vector<geom::Rect> vacated = gesture::vacated_rects(ops, d.document);
    const doc::DocView read = d.gesture.read_view({d.document, d.index});
    const auto before = d.presentation.routes.geometry;
    for (const bool triggered : {true, false}) {
      // Without a trigger: the settling pass's ride, every wire of the scope.
      std::optional<widget::routing::Trigger> trigger;
      if (triggered) trigger = widget::routing::Trigger{ops, vacated};
      doc::CommitBuilder lent;
      doc::CommitBuilder copied;
      widget::routing::ride(read, d.scopes, d.presentation, trigger, lent);
      EXPECT_TRUE(d.presentation.routes.geometry == before) << what << ": the lent geometry came back changed";
      widget::routing::ride_on_copy(read, d.scopes, d.presentation, trigger, copied);
      EXPECT_TRUE(lent.ops == copied.ops) << what << ": the rider on the lent geometry differs (trigger " << triggered
                                          << ")";
    }
  }

  std::vector<doc::BlockId> child_blocks() {
    const widget::Drawing d = scene_.drawing();
    std::vector<doc::BlockId> out;
    for (const auto& [id, shape] : d.blocks_layer()) out.push_back(doc::BlockId{id.number()});
    return out;
  }
  std::vector<doc::RouteId> wires() { return scene_.drawing().scope_route_ids(); }
  std::vector<doc::PinId> child_pins() {
    const widget::Drawing d = scene_.drawing();
    std::vector<doc::PinId> out;
    for (const doc::BlockId b : child_blocks())
      for (const auto& [id, pin] : d.block_pins(b)) out.push_back(id);
    return out;
  }
  // Scopes that own a wire, the root included when it does.
  std::vector<BlockPath> wired_scopes() {
    const doc::DocView view = scene_.index.view(scene_.document);
    std::vector<BlockPath> out;
    for (const auto& [key, members] : view.index.blocks)
      if (!members.routes.empty()) out.push_back(key == doc::ROOT ? BlockPath() : BlockPath({key}));
    std::sort(out.begin(), out.end(), [](const BlockPath& a, const BlockPath& b) {
      return a.last().value_or(doc::ROOT) < b.last().value_or(doc::ROOT);
    });
    return out;
  }

  // Drag frames on drawings made one per frame, as a host makes them.
  void drag_frames(ShapeId block, int frames, geom::Vec2 last) {
    for (int f = 1; f <= frames; ++f) {
      const float share = static_cast<float>(f) / static_cast<float>(frames);
      const geom::Vec2 delta{geom::grid::cells_to_px(static_cast<std::int32_t>(last.x / 15.0f * share)),
                             geom::grid::cells_to_px(static_cast<std::int32_t>(last.y / 15.0f * share))};
      const widget::Move moves[] = {{block, delta}};
      {
        widget::Drawing d = scene_.drawing();
        (void)d.suppose_drag(moves);
        same_preview(d, moves, fmt::format("frame {}", f));
      }
      // A frame repeated with the same delta, as pointer events do.
      if (f == frames) {
        widget::Drawing again = scene_.drawing();
        (void)again.suppose_drag(moves);
        same_preview(again, moves, "repeated frame");
      }
    }
  }

  // The frame's geometry and re-solved wires against the same frame drawn
  // by a fresh session.
  void same_preview(const widget::Drawing& mine, std::span<const widget::Move> moves, const std::string& what) {
    Scene fresh = fresh_over(scene_.document, scene_.scopes);
    widget::Drawing theirs = fresh.drawing();
    (void)theirs.suppose_drag(moves);
    // The fresh session laid the scope whole, which leaves its deferred
    // wires without what their lay read: it lays them all again, where
    // this one keeps those the frame does not reach (drawn the same).
    const presentation::Presentation::Deferral* deferral = editor::testing::deferral_of(mine.presentation, mine.scope_key());
    std::vector<doc::RouteId> theirs_but_kept;
    for (const doc::RouteId id : theirs.resolved_routes)
      if (std::ranges::find(mine.resolved_routes, id) != mine.resolved_routes.end() || !editor::testing::deferred_with_reach(deferral, id))
        theirs_but_kept.push_back(id);
    EXPECT_EQ(mine.resolved_routes, theirs_but_kept) << what;
    // The fresh session laid the scope it previews alone.
    for (const doc::RouteId id : mine.scope_route_ids()) {
      const presentation::RouteGeometry* a = mine.presentation.route(id);
      const presentation::RouteGeometry* b = theirs.presentation.route(id);
      EXPECT_TRUE(a == nullptr ? b == nullptr : b != nullptr && *a == *b)
          << what << ": the preview's geometry of r" << id.value << " differs";
    }
  }

  void step(int i) {
    const std::vector<doc::BlockId> blocks = child_blocks();
    const std::vector<doc::RouteId> routes = wires();
    const std::string at = fmt::format("step {}", i);
    const int kind = pick(12);
    if (kind == 11 && !routes.empty()) {
      // Corners written straight into the document, no rider to lay them:
      // none at all, or one beside the wire's middle. Its legs then slant or
      // run through blocks between cells the lattice holds, and the refresh
      // searches them on the scope's router.
      const doc::RouteId r = routes[static_cast<std::size_t>(pick(static_cast<int>(routes.size())))];
      std::vector<doc::Waypoint> corners;
      if (const presentation::RouteGeometry* g = scene_.presentation.route(r); g != nullptr && pick(2) == 0)
        corners.push_back({{(g->start.x + g->end.x) / 2 + pick(7) - 3, (g->start.y + g->end.y) / 2 + pick(7) - 3}});
      ASSERT_TRUE(scene_.apply({doc::op::update(r, doc::RouteUpdate::Waypoints{std::move(corners)})}));
      check(at + " corners written");
      return;
    }
    if (blocks.empty() || kind >= 10) {
      const std::vector<BlockPath> scopes = wired_scopes();
      if (!scopes.empty()) scene_.scopes = scopes[static_cast<std::size_t>(pick(static_cast<int>(scopes.size())))];
      check(at + " scope change");
      return;
    }
    const doc::BlockId b = blocks[static_cast<std::size_t>(pick(static_cast<int>(blocks.size())))];
    const ShapeId shape = ShapeId::rect(b);
    const geom::Vec2 delta{cells(-2, 2), cells(-2, 2)};
    switch (kind) {
      case 0:
      case 1:
        commit(at + " move", [&](widget::Drawing& d) {
          d.move_shape(shape, delta);
          const ShapeId moved[] = {shape};
          d.trim_partial_route_approaches(moved);
        });
        return;
      case 2: {
        const doc::Block& record = *scene_.document.block(b);
        const geom::Rect was = shape::world_rect(record.rect);
        const geom::Rect box{was.min, {was.max.x + cells(-1, 2), was.max.y + cells(0, 3)}};
        commit(at + " resize", [&](widget::Drawing& d) {
          d.gesture.author({d.document, d.index}, "resize", [&](doc::DocView view, doc::CommitBuilder& builder) {
            edit::resize(view, edit::ResizeTarget::block(b), box, builder);
          });
        });
        return;
      }
      case 3:
        if (pick(2) == 0 || routes.empty()) {
          commit(at + " delete block", [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Shape{shape}); });
        } else {
          const doc::RouteId r = routes[static_cast<std::size_t>(pick(static_cast<int>(routes.size())))];
          commit(at + " delete wire", [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Route{r}); });
        }
        return;
      case 4: {
        const std::vector<doc::PinId> pins = child_pins();
        if (pins.size() < 2) return;
        const doc::PinId from = pins[static_cast<std::size_t>(pick(static_cast<int>(pins.size())))];
        const doc::PinId to = pins[static_cast<std::size_t>(pick(static_cast<int>(pins.size())))];
        const doc::RouteId id{scene_.document.ids().routes + 1};
        commit(at + " new wire", [&](widget::Drawing& d) { editor::testing::author_wire(d, from, to, id); });
        return;
      }
      case 5: {
        if (routes.empty()) return;
        const doc::RouteId r = routes[static_cast<std::size_t>(pick(static_cast<int>(routes.size())))];
        if (pick(2) == 0) {
          commit(at + " reroute", [&](widget::Drawing& d) { d.reroute(r); });
        } else {
          // A role change: the accents of the wire's pins follow.
          const auto role = static_cast<doc::Role>(pick(9));
          // Built apart: g++ 12 at -O1 takes the update's inactive
          // waypoint list for uninitialised when it is built in place.
          const doc::RouteUpdate to_role{doc::RouteUpdate::Role{role}};
          commit(at + " role", [&](widget::Drawing& d) {
            d.gesture.author({d.document, d.index}, "role", [&](doc::DocView, doc::CommitBuilder& builder) {
              builder.push(doc::op::update(r, to_role));
            });
          });
        }
        return;
      }
      case 6: {
        const std::optional<doc::BlockId> scope = scene_.scopes.last();
        doc::GridVec drop{pick(5) - 2, 20 + pick(5)};
        // Half of them half a block's pitch aside, onto the wires that run
        // between the blocks: those then need the router.
        if (pick(2) == 0) {
          const int aside = pick(2) == 0 ? 8 : -8;
          drop = pick(2) == 0 ? doc::GridVec{aside, pick(3) - 1} : doc::GridVec{pick(3) - 1, aside};
        }
        commit(at + " paste", [&](widget::Drawing& d) {
          d.gesture.author({d.document, d.index}, "paste", [&](doc::DocView view, doc::CommitBuilder& builder) {
            const edit::Target targets[] = {b};
            const edit::Clipboard clipboard =
                edit::Clipboard::V2{edit::Snapshot::of(view.doc, edit::Closure::of(view, targets)),
                                    edit::Origin::Copy{}};
            doc::Allocator ids = view.doc.ids();
            const edit::Scope where = scope ? edit::Scope::of_block(*scope) : edit::Scope::root();
            (void)edit::paste(view, edit::PasteRequest{where, drop, clipboard, store::DocumentNonce{}}, &ids,
                              builder);
          });
        });
        return;
      }
      case 7:
        drag_frames(shape, 1 + pick(3), delta);
        check(at + " cancelled drag");
        return;
      case 8:
        drag_frames(shape, 1 + pick(3), delta);
        commit(at + " dragged", [&](widget::Drawing& d) {
          d.move_shape(shape, delta);
          const ShapeId moved[] = {shape};
          d.trim_partial_route_approaches(moved);
        });
        return;
      default: {
        // A drag that comes back to where it started, then ends.
        drag_frames(shape, 2, delta);
        widget::Drawing d = scene_.drawing();
        const widget::Move home[] = {{shape, {0.0f, 0.0f}}};
        (void)d.suppose_drag(home);
        check(at + " drag back home");
        return;
      }
    }
  }

  Scene scene_;
  editor::testing::RandomPicks picks_;
};

Scene grid_scene(std::uint64_t n, bool settled) {
  doc::Document grid = *doc::fixtures::scale::build_scale(n);
  if (settled) grid = *widget::settle_corners(std::move(grid));
  return *lowered_scene(grid);
}

TEST(RefreshIdentity, RandomEditsOnGridsMatchTheFullPath) {
  struct Case {
    std::uint64_t n;
    bool settled;
    std::uint32_t seed;
  };
  for (const Case c : {Case{4, false, 1}, Case{4, true, 2}, Case{5, true, 3}, Case{3, false, 4}}) {
    SCOPED_TRACE(fmt::format("{}x{} {} seed {}", c.n, c.n, c.settled ? "settled" : "unsettled", c.seed));
    Replay(grid_scene(c.n, c.settled), c.seed).run(18);
  }
}

TEST(RefreshIdentity, RandomEditsAcrossTheScopesOfADeepDocumentMatchTheFullPath) {
  for (const std::uint32_t seed : {7u, 8u}) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    doc::Document deep = doc::fixtures::scale::build_nested_scale(4, 3);
    if (seed == 8u) deep = *widget::settle_corners(std::move(deep));
    Replay(*lowered_scene(deep), seed).run(20);
  }
}

// Two blocks and many wires between two pins of each, pasted into an empty
// session: a move or a drag of either block changes every wire of a pin at
// once, and the wires' roles differ, so each pin's accent is decided among
// many wires of one scope.
Scene fan_out_scene(std::uint32_t seed) {
  editor::testing::RandomPicks picks(seed);
  std::string blocks = R"(["b1",{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":6}}}],)"
                       R"(["b2",{"rect":{"top_left":{"x":30,"y":6},"size":{"w":8,"h":6}}}])";
  std::string pins = R"(["p1",{"owner":"b1","name":"a","slot":{"side":"East"},"dir":"Output"}],)"
                     R"(["p2",{"owner":"b2","name":"b"}],)"
                     R"(["p3",{"owner":"b1","name":"c","slot":{"side":"East","offset":3},"dir":"Output"}],)"
                     R"(["p4",{"owner":"b2","name":"d","slot":{"side":"West","offset":2}}])";
  std::string routes;
  for (int k = 1; k <= 30; ++k) {
    if (k > 1) routes += ',';
    const bool upper = picks.pick(4) != 0;
    routes += fmt::format(R"(["r{}",{{"from":"{}","to":"{}","role":"Accent{}"}}])", k, upper ? "p1" : "p3",
                          picks.pick(2) == 0 ? "p2" : "p4", picks.pick(9));
  }
  const std::string text = R"({"V2":{"snapshot":{"labels":[],"texts":[],"areas":[],"images":[],"assets":[],)"
                           R"("blocks":[)" + blocks + R"(],"pins":[)" + pins + R"(],"routes":[)" + routes +
                           R"(]},"origin":"Copy"}})";
  Scene scene;
  const auto pasted = paste_text(scene, text, doc::GridVec{}, store::DocumentNonce{1});
  EXPECT_TRUE(pasted.has_value() && !pasted->empty());
  return scene;
}

TEST(RefreshIdentity, RandomEditsOfAFanOutBetweenTwoPinsMatchTheFullPath) {
  for (const std::uint32_t seed : {21u, 22u, 23u}) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    Replay(fan_out_scene(seed), seed).run(16);
  }
}

}  // namespace
}  // namespace quernel::editor::session
