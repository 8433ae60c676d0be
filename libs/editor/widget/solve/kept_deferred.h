#pragma once
// The deferred wires a solve leaves as the refresh laid them.
//
// A wire the refresh lays on the scope's router (an anchor or corner a
// block covers, a leg along a block's side: a paste onto wires leaves many)
// is laid again by a later refresh only where a change meets its reach, the
// cells its lay read; elsewhere it keeps its geometry. A frame or commit
// that laid each such wire again paid for all of them at every solve,
// however far the change. A solve keeps one as drawn, weighing it so, when
// its ends stand where they stood, its record is as laid and no change of
// the solve meets its reach: as the refresh after the commit keeps it.

#include <span>
#include <unordered_set>
#include <vector>

#include "doc/document.h"
#include "doc/id.h"
#include "doc/route.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/solve/commit_solve.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/solve/route_update_closed.h"
#include "editor/widget/boxes/cell_boxes.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/anchors.h"
#include "editor/widget/wires/position_overrides.h"

namespace quernel::editor::widget {

// Where a solve's inputs differ from the document laid: boxes of cells out
// to the changed shapes' moats (a block whose pin moves counts whole) and
// at the corners of every wire on their pins and of every changed wire,
// where they stood and where they go; and those wires. A frame and the
// commit of the same gesture name the same: a commit's document moves a
// wire's corners with it, or drops some, and a frame moves the same.
struct SolveChanges {
  Boxes boxes;
  std::vector<doc::RouteId> routes;  // ascending, each once

  // A shape standing in the rectangle (cells) before or after.
  void add_shape(const router::Block& obstacle);
  void add_corners(std::span<const doc::Waypoint> corners);
};

// What a frame under the overrides changes, its riding wires moved by the
// motion.
SolveChanges frame_changes(const ScopeView& view, const PositionOverrides& overrides, const RidingMotion& motion);

// What the view's document changes from `laid_for` in the view's scope.
SolveChanges commit_changes(const ScopeView& view, const doc::Document& laid_for);

class KeptDeferred {
 public:
  KeptDeferred() = default;
  // For a solve reading the geometry laid as `laid` says (as previews
  // left it); the changes are asked only where the scope has deferred
  // wires, and every deferred wire is asked once, here.
  template <class Changes>
  KeptDeferred(const LaidGeometry& laid, Changes&& changes) {
    if (laid.deferral != nullptr) keep_unreached(*laid.deferral, laid.rewritten, changes());
  }
  // For a frame over the view's document, as its presentation was laid.
  template <class Changes>
  KeptDeferred(const ScopeView& view, Changes&& changes) : KeptDeferred(laid_for_frame(view), changes) {}

  // Whether the solve keeps the wire as drawn, its ends at `cells` now.
  bool keeps(doc::RouteId id, const Anchors& cells) const;

 private:
  static LaidGeometry laid_for_frame(const ScopeView& view);
  void keep_unreached(const presentation::Presentation::Deferral& deferral,
                      const std::unordered_set<doc::RouteId>* rewritten, const SolveChanges& changes);

  // The deferred wires kept, with the end cells they were laid between,
  // ascending.
  struct Kept {
    doc::RouteId id;
    Anchors ends;
  };
  std::vector<Kept> kept_;
};

// What a solve of the view's scope keeps: a frame's (`preview`, under the
// overrides), or a commit's of the gesture's wires (`foreground`), over
// the geometry as the presentation's refresh laid it; none for a commit
// that asks every wire.
KeptDeferred kept_deferred_of(const ScopeView& view, const PositionOverrides& overrides, const RidingMotion* preview,
                              const Foreground* foreground);

}  // namespace quernel::editor::widget
