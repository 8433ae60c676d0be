#pragma once
// What the preview frames and the commits over one scope read the same,
// worked out once: its wires, shapes and anchors, its lattice's blocks,
// seeds and points filed by line, its obstacles, which wires a frame keeps
// and their costs, and what their legs from an end off the lattice ask for.
// A solve takes out of it the shapes, pins and wires it changes (moved,
// resized, slotted anew, or changed since the records it read) and adds
// them back where it has them (solve/base_overlay.h).
//
// Kept in the presentation for the document whose geometry it holds. A
// later document that makes or removes none of the scope's blocks, pins or
// wires takes it over: the wires a refresh laid differently since are asked
// again, and the records that differ from those it read count as changed
// by every solve, until so many do that a new base costs less. A commit
// that rewrote most of the scope's wires compares them with the document
// it folded at once, for that takeover to read.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/document.h"
#include "doc/id.h"
#include "doc/rev.h"
#include "doc/route.h"
#include "doc/waypoint.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/solve/route_update_closed.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/solve/wire_tiles.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/changed_scopes.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/pin_anchor_table.h"
#include "router/lattice_base.h"
#include "router/point.h"

namespace quernel::editor::widget {

// The changes between two documents that touch a scope: its child blocks,
// their pins and its own, and its wires, each ascending. None where the
// later one makes or removes any of them, or moves a pin or a wire to
// another owner, or a wire to other pins.
struct ScopeChanges {
  std::vector<doc::BlockId> blocks;
  std::vector<doc::PinId> pins;
  std::vector<doc::RouteId> routes;
};

}  // namespace quernel::editor::widget

namespace quernel::editor::presentation {

struct FrameBase {
  // The document whose records it read (but those a commit's answers
  // rewrote, which it holds itself), its scope, the document whose geometry
  // it holds (with the presentation's count of refreshes that laid any, when
  // it was last compared), and the records that differ between the two.
  doc::Document source;
  std::deque<doc::Route> rewritten;
  doc::BlockId scope;
  doc::Document laid;
  std::uint64_t laid_count = 0;
  widget::ScopeChanges carried;
  // The records compared already with a later document, one a commit
  // folded, before a refresh lays its geometry: what `carried` becomes when
  // the base is taken over for it (see compare_after_fold).
  struct Ahead {
    doc::Document laid;
    widget::ScopeChanges carried;
  };
  std::optional<Ahead> ahead;

  widget::ScopeWires wires;
  std::vector<widget::ShapeItem> shapes;  // in `routing_shapes` order: a shape's place is its block's in the lattice
  std::vector<std::pair<shape::ShapeId, std::uint32_t>> shape_places;  // ascending
  std::optional<widget::PinAnchorTable> anchors;
  widget::PinAnchors listed;  // `shape_pin_anchors` of the shapes
  std::vector<std::uint32_t> first_listed;  // per shape, its first anchor in `listed`; then one past the last
  widget::Anchored anchored;
  // Per wire of the scope: its place among the anchored wires (NOT_ANCHORED
  // when it has none).
  std::vector<std::uint32_t> anchored_place;
  static constexpr std::uint32_t NOT_ANCHORED = UINT32_MAX;
  // Each wire by each pin it ends on: (pin, place in `wires`), ascending.
  std::vector<std::pair<doc::PinId, std::uint32_t>> by_pin;

  // Per anchored wire: what a frame leaves out of it when no end rides,
  // whether a frame keeps its geometry, whether the presentation holds one,
  // the elbows of its legs from an end off the lattice (`elbow_at`, one
  // more at the end), the corners a frame leaves out (`left_out_at`), and
  // what a commit asks of it: whether it stores the corners it is drawn
  // with, and whether a refresh lays it as drawn.
  // (Held for the few that leave any out, by place, ascending.)
  std::vector<std::pair<std::uint32_t, std::optional<widget::Exclusion>>> excluded;
  const std::optional<widget::Exclusion>& exclusion(std::uint32_t i) const {
    static const std::optional<widget::Exclusion> none;
    const auto at = std::lower_bound(excluded.begin(), excluded.end(), i,
                                     [](const auto& e, std::uint32_t place) { return e.first < place; });
    return at != excluded.end() && at->first == i ? at->second : none;
  }
  std::vector<std::uint8_t> keeps;
  std::vector<std::uint8_t> drawn;
  std::vector<router::Point> elbows;  // once `elbows_found`
  std::vector<std::uint32_t> elbow_at;
  bool elbows_found = false;
  std::vector<router::Point> left_out;
  std::vector<std::uint32_t> left_out_at;
  std::vector<std::uint8_t> stores_drawn;  // once `commit_facts`
  std::vector<std::uint8_t> laid_as_drawn;
  bool commit_facts = false;
  // Anchored wires a frame lays again (it does not keep their geometry),
  // and those the presentation holds no geometry of, ascending.
  std::vector<std::uint32_t> not_kept;
  std::vector<std::uint32_t> undrawn;
  // The anchored wires with an anchor cell on each row (and each column):
  // (line, place), ascending.
  std::vector<std::pair<std::int32_t, std::uint32_t>> by_row;
  std::vector<std::pair<std::int32_t, std::uint32_t>> by_col;

  std::shared_ptr<const widget::Obstacles> obstacles;
  bool obstacles_are_blocks = false;  // the lattice's blocks, each as the obstacles have it
  // Weighed by every drawn anchored wire, marked by its place.
  std::shared_ptr<router::LatticeBase> lattice;
  // The lattice's points, sorted, once `points_sorted` (`sorted_points`).
  std::vector<router::Point> points;
  bool points_sorted = false;
  std::size_t point_count = 0;  // as listed, repeats counted
  // The wires of the scope drawn as laid, by their place in `wires`, and
  // each one's geometry as laid (its anchors, then its edges' ends, in
  // `laid_points`), which a takeover compares with the geometry then: a
  // wire laid anew since writes over its own points where they fit, else
  // after the rest (so they grow only with the tiles' late edges, which
  // bound a base's takeovers).
  widget::WireTiles tiles;
  struct AsLaid {
    std::uint32_t first = 0;  // into `laid_points`
    std::uint32_t count = 0;  // its points, or those it had when last drawn
    bool drawn = false;
  };
  std::vector<AsLaid> as_laid;
  std::vector<doc::GridPoint> laid_points;
};

}  // namespace quernel::editor::presentation

namespace quernel::editor::widget {

// The base a solve over the view asks for, for `laid`, the document the
// presentation's geometry was laid for: the one kept when it serves (taken
// over when `laid` is a later document), else made from the records the
// view reads and kept, unless `make` is false. None where the scope is too
// small for windows of its lattice to pay (its whole lattice serves).
std::shared_ptr<presentation::FrameBase> frame_base_over(const ScopeView& view, const doc::Document& laid,
                                                         bool make = true);

// After a commit's solve over the view, whose geometry was laid for `laid`:
// makes the base the next solves take over, from the records the view reads
// with the waypoints the answers give, where the answers rewrite more of the
// scope's wires than a base carries, or where none is kept and the commit
// moved blocks (a nudge, or a commit no frames came before).
void rebase_after_commit(const ScopeView& view, const doc::Document& laid,
                         std::span<const std::pair<doc::RouteId, std::vector<doc::Waypoint>>> answers);

// A base made from the records the view reads, each wire the answers name
// with the waypoints they give, for `laid` (what the two above make).
std::shared_ptr<presentation::FrameBase> make_base(
    const ScopeView& view, const doc::Document& laid,
    std::span<const std::pair<doc::RouteId, std::vector<doc::Waypoint>>> answers = {});
// `base`, made from the very records the view reads for `laid` (no answers
// given), worked out again as `make_base` makes one with the answers. False,
// `base` untouched, where it was made otherwise or something else holds its
// lattice.
bool rerecord(presentation::FrameBase& base, const ScopeView& view, const doc::Document& laid,
              std::span<const std::pair<doc::RouteId, std::vector<doc::Waypoint>>> answers);

// After a commit folded into `folded`: where the kept base carries more
// changed records than a takeover allows (a commit that rewrote most of the
// scope's wires), compares them with `folded` now, so that the takeover
// for it after the refresh does not, and the next drag's first frame or
// commit does not pay for the rewrite. Nothing where another holds the
// base.
void compare_after_fold(presentation::Presentation& presentation, const doc::Document& folded);

// `routes_now`, when given, gets the later document's record of each wire
// listed, in the list's order.
std::optional<ScopeChanges> scope_changes(doc::BlockId scope, const doc::Document& earlier,
                                          const doc::Document& later,
                                          std::vector<const doc::Route*>* routes_now = nullptr);
// Each list of both, ascending, each once.
ScopeChanges joined(const ScopeChanges& a, const ScopeChanges& b);

// Finds the elbows of the wires' legs from an end off the lattice, once: a
// drag's frames read them, a commit does not.
void find_elbows(presentation::FrameBase& base);

// The lattice's points, sorted once: only a solve that builds a router
// asks which points the lattice holds.
const std::vector<router::Point>& sorted_points(presentation::FrameBase& base);

// Works out what a commit asks of the wires, once: a drag's frames need
// none of it.
void learn_for_commits(presentation::FrameBase& base,
                       const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry);

}  // namespace quernel::editor::widget
