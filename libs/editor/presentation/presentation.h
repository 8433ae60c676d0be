#pragma once
// The caches the drawing reads instead of deriving them from the document on
// every frame: wire geometry per route, pin accents and text-box extents.
// The first two are keyed on the document's stamp; extents on their text.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "doc/document.h"
#include "doc/id.h"
#include "doc/rev.h"
#include "editor/presentation/accents.h"
#include "editor/presentation/route.h"
#include "editor/presentation/text_extents.h"
#include "editor/presentation/tile_index.h"

namespace quernel::editor::presentation {

// What route-tool frames are built from (editor/widget/view/frame_inputs.h).
struct FrameInputs;
// What the preview frames of one drag share (editor/widget/solve/frame_base.h).
struct FrameBase;

struct Presentation {
  struct Accents {
    std::optional<doc::DocStamp> stamp;
    AccentTable table;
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
  struct Sites {
    doc::DocStamp stamp;
    TileIndex<doc::RouteId> wires;
    TileIndex<doc::BlockId> blocks;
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
    // own corners, its anchors and the obstacles along its legs.
    std::unordered_set<doc::BlockId> straight;
    // While previews have written the geometry of the document under
    // `laid`: what they overwrote, which the next refresh for that same
    // document puts back instead of laying anything.
    std::optional<Overwritten> overwritten;
    std::optional<Frame> frame;
    // Kept by the route tool's frames, keyed by what they are built from.
    std::shared_ptr<FrameInputs> frame_inputs;
    // Kept by the preview frames of a drag and the commits after them, for
    // the document whose geometry it was made from; `laid_count` counts the
    // refreshes that laid geometry, for it to tell when to look again.
    std::shared_ptr<FrameBase> frame_base;
    std::uint64_t laid_count = 0;
    // The sites of the geometry laid for `laid`, while their stamp is its.
    std::optional<Sites> sites;

    // Forgets the stamp and everything a refresh could reuse: the next
    // refresh lays every wire again.
    void forget() {
      stamp.reset();
      laid.reset();
      straight.clear();
      overwritten.reset();
      frame.reset();
      frame_inputs.reset();
      frame_base.reset();
      sites.reset();
    }
  };

  Accents accents;
  Routes routes;
  TextExtents extents;

  // Rebuilds the accent table when the document's stamp differs from the
  // one it was built for: every route in ascending id order sets the accent
  // of both its end pins in its owner's scope, so the highest id wins.
  void refresh_accents(const doc::Document& document);

  // The accent table as the scope sees it (none = the root).
  ShapeAccents shape_accents(std::optional<doc::BlockId> scope) const {
    return ShapeAccents{scope, &accents.table};
  }

  // The geometry of a route, when materialized.
  const RouteGeometry* route(doc::RouteId id) const;
};

}  // namespace quernel::editor::presentation
