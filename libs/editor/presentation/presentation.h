#pragma once
// The caches the drawing reads instead of deriving them from the document on
// every frame: wire geometry per route, pin accents and text-box extents.
// The first two are keyed on the document's stamp; extents on their text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/id.h"
#include "doc/rev.h"
#include "editor/presentation/accents.h"
#include "editor/presentation/route.h"
#include "editor/presentation/text_extents.h"
#include "editor/presentation/tile_index.h"
#include "editor/presentation/unshared.h"

namespace quernel::editor::presentation {

// What route-tool frames are built from (editor/widget/view/frame_inputs.h).
struct FrameInputs;
// What the preview frames of one drag share (editor/widget/solve/frame_base.h).
struct FrameBase;

struct Presentation {
  struct Accents {
    std::optional<doc::DocStamp> stamp;
    AccentTable table;
    // The scopes (0 = the root) whose pins' accents the table holds, when
    // not every scope's: each is taken when it is first drawn. None: every
    // scope's.
    std::optional<std::unordered_set<doc::BlockId>> scopes;
  };
  // What a preview frame wrote over: each wire's geometry as laid for the
  // document under `stamp` (none: the wire had no entry), which the next
  // frame or refresh puts back.
  struct Overwritten {
    doc::DocStamp stamp;
    std::vector<std::pair<doc::RouteId, std::optional<RouteGeometry>>> saved;
    std::unordered_set<doc::RouteId> seen;

    // Keeps the entry as it stands unless it was kept already.
    void keep(doc::RouteId id, const std::unordered_map<doc::RouteId, RouteGeometry>& geometry) {
      if (!seen.insert(id).second) return;
      const auto it = geometry.find(id);
      saved.emplace_back(id, it == geometry.end() ? std::nullopt : std::optional<RouteGeometry>(it->second));
    }
  };
  // The last preview frame solved from the geometry laid for the document
  // under `stamp`: what the frame was asked (`key`, in the caller's
  // terms), the entries it left and the wires it laid again. The same
  // frame asked again from the same geometry writes the same.
  struct Frame {
    doc::DocStamp stamp;
    std::vector<std::uint64_t> key;
    std::vector<std::pair<doc::RouteId, RouteGeometry>> wrote;
    std::vector<doc::RouteId> resolved;
  };
  // Where the wires laid for a document run (each wire's edges, filed in
  // its owner's scope) and where that document's blocks stand as
  // obstacles (filed in their parent's scope): what lets a refresh find the
  // wires and the obstacles near a change without walking a whole scope.
  //
  // A block is filed by its reach: its obstacle box with the seed beyond
  // each of its pins (which may stand below a block too short for them),
  // where everything it adds to its scope's lattice lies but its moat.
  struct Sites {
    doc::DocStamp stamp;
    TileIndex<doc::RouteId> wires;
    TileIndex<doc::BlockId> blocks;
    std::unordered_map<doc::BlockId, CellBox> block_reach;  // as filed
    // Per scope, a box holding every box filed there so far, a block's out
    // to its moat: it grows and never shrinks, and beyond it lies nothing
    // the scope's lattice is seeded from but what sites do not file.
    std::unordered_map<std::uint32_t, CellBox> rims;

    void widen_rim(std::uint32_t scope, const CellBox& box) {
      const auto [at, fresh] = rims.try_emplace(scope, box);
      if (fresh) return;
      CellBox& rim = at->second;
      rim = {std::min(rim.x0, box.x0), std::min(rim.y0, box.y0), std::max(rim.x1, box.x1), std::max(rim.y1, box.y1)};
    }
  };
  // A wire a refresh laid on its scope's router, and the boxes of cells a
  // change of the document must reach to lay it otherwise: none when they
  // are not known, and the next refresh lays it again.
  struct DeferredWire {
    doc::RouteId id;
    doc::GridPoint start;  // its end cells, which the lattice takes as points
    doc::GridPoint end;
    std::optional<std::vector<CellBox>> reach;
  };
  // The wires of a laid scope that a refresh cannot lay straight from
  // their stored corners alone: those it laid on the scope's router
  // (deferred), and those it left as they were for want of an anchor
  // (loose), whose corners still seed the router's lattice. Ascending.
  struct Deferral {
    std::vector<DeferredWire> wires;
    std::vector<doc::RouteId> loose;
  };
  // What a refresh had laid for a document the session has since left
  // (`laid`: the wires' geometry, the scopes laid and their deferrals, the
  // sites, the accents), kept for an undo or redo back to it or near it.
  struct KeptLay {
    doc::Document laid;
    std::unordered_map<doc::RouteId, RouteGeometry> geometry;
    std::unordered_set<doc::BlockId> straight;
    std::unordered_map<doc::BlockId, Deferral> deferred;
    std::optional<Sites> sites;
    std::optional<std::unordered_set<doc::BlockId>> laid_scopes;
    Accents accents;
  };
  struct Routes {
    std::optional<doc::DocStamp> stamp;
    std::unordered_map<doc::RouteId, RouteGeometry> geometry;
    // The document the geometry was last laid for by a refresh, while no
    // one else has written it since: the next refresh lays again only the
    // scopes whose inputs differ from it.
    std::optional<doc::Document> laid;
    // The scopes (0 = the root) of `laid` whose every wire lay on its stored
    // corners, no router asked: there a wire depends on nothing but its
    // own corners, its anchors and the obstacles along its legs. (Kept
    // with `deferred`: the laid scopes without a deferred wire.)
    std::unordered_set<doc::BlockId> straight;
    // Every scope of `laid` the refresh laid, with its deferred and loose
    // wires: a later refresh brings them up to its document without laying
    // the scope whole. A scope is straight when it has no deferred wire.
    std::unordered_map<doc::BlockId, Deferral> deferred;
    // While previews have written the geometry of the document under
    // `laid`: what they overwrote, which the next refresh for that same
    // document puts back instead of laying anything.
    std::optional<Overwritten> overwritten;
    std::optional<Frame> frame;
    // Kept by the route tool's frames, keyed by what they are built from.
    // Both are written in place by the frames and commits that read them,
    // so a copy of the presentation (of a session) starts without them.
    Unshared<FrameInputs> frame_inputs;
    // Kept by the preview frames and the commits over a big scope, for the
    // document whose geometry it holds; `laid_count` counts the refreshes
    // that laid geometry, for it to tell when to look again.
    Unshared<FrameBase> frame_base;
    std::uint64_t laid_count = 0;
    // The sites of the geometry laid for `laid`, while their stamp is its.
    std::optional<Sites> sites;
    // The scopes (0 = the root) whose wires are laid for the document the
    // geometry is current for, when not every scope's is: a host that
    // draws one scope has only the scopes it drew or asked about laid, each
    // when first asked (editor/widget/lay/laid_scopes.h). None: every
    // scope's wires are laid.
    std::optional<std::unordered_set<doc::BlockId>> laid_scopes;
    // The lays of documents left behind (editor/widget/lay/kept_lays.h),
    // the one used or kept last at the back. At most `kept_most`: a host
    // may set it to 0, or clear `kept`, to keep none. A copy of the
    // presentation (of a session) starts without them.
    StartsEmpty<std::vector<KeptLay>> kept;
    std::size_t kept_most = 4;

    // Forgets the stamp and everything a refresh could reuse: the next
    // refresh lays every wire again.
    void forget() {
      stamp.reset();
      laid.reset();
      straight.clear();
      deferred.clear();
      overwritten.reset();
      frame.reset();
      frame_inputs.reset();
      frame_base.reset();
      sites.reset();
      laid_scopes.reset();
      kept.clear();
    }
  };

  Accents accents;
  Routes routes;
  TextExtents extents;

  // Rebuilds the accent table when the document's stamp differs from the
  // one it was built for: every route in ascending id order sets the accent
  // of both its end pins in its owner's scope, so the highest id wins.
  void refresh_accents(const doc::Document& document);
  // The same for a drawing of one scope (0 = the root): where the table
  // would be rebuilt, it is emptied, and each scope's accents are taken
  // from its own wires when it is first asked for. They come out as the
  // rebuild makes them: a pin's accent in a scope follows the wires of
  // that scope alone.
  void refresh_scope_accents(doc::DocView view, doc::BlockId scope);

  // The accent table as the scope sees it (none = the root).
  ShapeAccents shape_accents(std::optional<doc::BlockId> scope) const {
    return ShapeAccents{scope, &accents.table};
  }

  // The geometry of a route, when materialized.
  const RouteGeometry* route(doc::RouteId id) const;
};

}  // namespace quernel::editor::presentation
