/*
 * Works out how a solve's view of a scope differs from a laid base frame, as deltas that a router
 * can apply on top of the base lattice. overlay_of first gathers the changed shapes: blocks
 * changed since the base, owners of changed pins, and shapes or block slots the overrides suppose.
 * It takes each one out of the base's blocks, seeds and obstacles and adds it back where the view
 * and overrides now stand it. It then collects the wires that end on re-anchored pins or whose
 * records changed, and splits them into moving anchored wires and unanchored ones. AmongPoints
 * tests membership in the base points minus the removed ones plus the caller's own, and
 * build_on_base builds the window router from the base lattice and the overlay.
 */
#include "editor/widget/solve/base_overlay.h"

#include <algorithm>
#include <utility>

#include "editor/shape/obstacles.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/wires/cell_point.h"
#include "trace/trace.h"

namespace quernel::editor::widget {
namespace {

using presentation::FrameBase;

// Cells around a shape within which a drawn wire's legs may be blocked or
// hugged by it: hugging reaches one cell beyond an edge line.
constexpr std::int64_t NEAR_CELLS = 2;

// Sorts ascending and drops repeats, so a shape or wire reached by several paths is handled once;
// {5, 2, 5} becomes {2, 5}.
void sort_once(std::vector<std::uint32_t>& v) {
  std::ranges::sort(v);
  v.erase(std::ranges::unique(v).begin(), v.end());
}

// The anchored wires drawn within reach of a box.
void near_box(const FrameBase& b, const router::Block& r, std::vector<std::uint32_t>& out) {
  // Corners are ordered before widening by NEAR_CELLS, so a box with x0 = 13 and x1 = 10 still
  // scans x from 8 to 15.
  b.tiles.each_near(std::int64_t{std::min(r.x0, r.x1)} - NEAR_CELLS, std::int64_t{std::min(r.y0, r.y1)} - NEAR_CELLS,
                    std::int64_t{std::max(r.x0, r.x1)} + NEAR_CELLS, std::int64_t{std::max(r.y0, r.y1)} + NEAR_CELLS,
                    [&](std::uint32_t k) {
                      // Tile entries past anchored_place or without an anchored wire are skipped;
                      // repeats are left for sort_once.
                      if (k < b.anchored_place.size() && b.anchored_place[k] != FrameBase::NOT_ANCHORED)
                        out.push_back(b.anchored_place[k]);
                    });
}

}  // namespace

// Yields nullopt whenever the changes since the base cannot be told, or a shape, pin owner, route
// or anchor involved is missing now or unknown to the base.
std::optional<BaseOverlay> overlay_of(const FrameBase& b, const ScopeView& view, const PositionOverrides& overrides) {
  const doc::Document& doc = view.read().doc;
  const std::optional<ScopeChanges> since = scope_changes(b.scope, b.laid, doc);
  if (!since) return std::nullopt;
  // Changes the base already carried are joined with those since it was laid, so the overlay
  // covers both.
  const std::optional<ScopeChanges> changes = joined(b.carried, *since);
  BaseOverlay o{.base = b};

  // The changed shapes: the blocks changed since the base, the owners of
  // the pins changed since, and the shapes and slots the overrides suppose.
  const auto place_of = [&](shape::ShapeId id) -> std::optional<std::uint32_t> {
    // shape_places must be sorted by shape id: searching for (id, 0) lands on the first entry with
    // that id, if any.
    const auto at = std::ranges::lower_bound(b.shape_places, std::pair(id, std::uint32_t{0}));
    if (at == b.shape_places.end() || at->first != id) return std::nullopt;
    return at->second;
  };
  const auto owner_of = [&](doc::PinId pin) -> std::optional<shape::ShapeId> {
    const doc::Pin* record = doc.pin(pin);
    if (record == nullptr) return std::nullopt;
    // A pin owned by the scope block itself is drawn as a port; any other pin belongs to its
    // block's rectangle.
    return record->owner == b.scope ? shape::ShapeId::port(pin) : shape::ShapeId::rect(record->owner);
  };
  for (const doc::BlockId id : changes->blocks) {
    const std::optional<std::uint32_t> place = place_of(shape::ShapeId::rect(id));
    // A changed block that the base never placed cannot be patched in, so there is no overlay.
    if (!place) return std::nullopt;
    o.shapes.push_back(*place);
  }
  for (const doc::PinId pin : changes->pins) {
    const std::optional<shape::ShapeId> owner = owner_of(pin);
    const std::optional<std::uint32_t> place = owner ? place_of(*owner) : std::nullopt;
    if (!place) return std::nullopt;
    o.shapes.push_back(*place);
  }
  // Supposed rectangles for shapes the base lacks are skipped instead of failing.
  for (const auto& [id, r] : overrides.rects)
    if (const std::optional<std::uint32_t> place = place_of(id)) o.shapes.push_back(*place);
  // Slots only move block pins, so only a Rect owner is counted; ports ignore slots.
  for (const auto& [pin, slot] : overrides.slots)
    if (const std::optional<shape::ShapeId> owner = owner_of(pin); owner && owner->kind() == shape::ShapeKind::Rect)
      if (const std::optional<std::uint32_t> place = place_of(*owner)) o.shapes.push_back(*place);
  sort_once(o.shapes);

  // Each changed shape out of the base's lattice and obstacles, and in
  // again where the solve stands it.
  const OverridesByKey by_key(overrides);
  // One flag per base shape, set to 1 for each shape taken out.
  o.gone.assign(b.shapes.size(), 0);
  std::vector<std::pair<std::uint32_t, router::Block>> moved_obstacles;
  router::RouterNGBuilder was;
  for (const std::uint32_t s : o.shapes) {
    const shape::ShapeId id = b.shapes[s].first;
    std::optional<shape::ShapeRef> now = view.shape(id);
    if (!now) return std::nullopt;
    const geom::Rect before = b.shapes[s].second.gui_rect();
    // The builder is cleared so that blocks.back() is this shape's old block alone.
    was.blocks.clear();
    was.add_bare_block(before.min.x, before.min.y, before.max.x, before.max.y);
    // Its moat rings go with it (the base's blocks are moated); its pins'
    // seeds are the base's to take out.
    o.removed.blocks.push_back(s);
    o.gone[s] = 1;
    // first_listed is an offset table: the pins of shape s sit at listed[first_listed[s]] up to
    // listed[first_listed[s + 1]], so it has one entry more than there are shapes.
    for (std::uint32_t i = b.first_listed[s]; i < b.first_listed[s + 1]; ++i)
      o.removed.seeds.push_back(pin_channel_seed(b.listed[i].second, before));
    // Both the lattice block and the obstacle box are searched, before the move here and after it
    // below, so wires near either the old or the new place are caught.
    near_box(b, was.blocks.back(), o.near);
    near_box(b, shape::obstacle_rect(before), o.near);

    o.now.emplace_back(id, std::move(*now));
    // A supposed rectangle wins over the view's current one.
    const geom::Rect r = by_key.rect_or(id, o.now.back().second.gui_rect());
    o.rects.push_back(r);
    o.added.add_block(r.min.x, r.min.y, r.max.x, r.max.y);
    o.added_blocks.push_back(o.added.blocks.back());
    // Anchors are computed for this one shape, under the same overrides.
    for (const auto& [pin, at] : shape_pin_anchors(std::span(&o.now.back(), 1), overrides)) {
      o.anchors.emplace(pin, at);
      o.added.seeds.push_back(pin_channel_seed(at, r));
    }
    moved_obstacles.emplace_back(s, shape::obstacle_rect(r));
    near_box(b, o.added_blocks.back(), o.near);
    near_box(b, moved_obstacles.back().second, o.near);
  }
  o.obstacles.emplace(b.obstacles, std::move(moved_obstacles));
  o.added_index = router::BlockAxisIndex::build(o.added_blocks);

  // The changed wires: those ending on a changed pin, and those whose
  // records changed since the base.
  std::vector<std::uint32_t> wires;
  // by_pin is sorted by pin, so every wire on a re-anchored pin is found from the first matching
  // entry onward.
  for (const auto& [pin, at] : o.anchors)
    for (auto it = std::ranges::lower_bound(b.by_pin, std::pair(pin, std::uint32_t{0}));
         it != b.by_pin.end() && it->first == pin; ++it)
      wires.push_back(it->second);
  for (const doc::RouteId id : changes->routes) {
    const auto at = std::ranges::lower_bound(b.wires.ids, id);
    if (at != b.wires.ids.end() && *at == id) wires.push_back(static_cast<std::uint32_t>(at - b.wires.ids.begin()));
  }
  sort_once(wires);
  // A moved pin's fresh anchor wins; any other pin keeps the base's anchor.
  const auto anchor_of = [&](doc::PinId pin) {
    const auto it = o.anchors.find(pin);
    return it != o.anchors.end() ? std::optional<geom::Pos2>(it->second) : b.anchors->find(pin);
  };
  o.moving_at.assign(b.anchored.wires.size(), FrameBase::NOT_ANCHORED);
  for (const std::uint32_t k : wires) {
    const doc::Route* now = doc.route(b.wires.ids[k]);
    if (now == nullptr) return std::nullopt;
    const doc::Route& was_record = *b.wires.records[k];
    const std::uint32_t i = b.anchored_place[k];
    // An unanchored wire only gives back its old waypoints; it is kept with its current record.
    if (i == FrameBase::NOT_ANCHORED) {
      o.unanchored.push_back(k);
      o.unanchored_records.push_back(now);
      for (const doc::Waypoint& w : was_record.waypoints) o.removed.points.push_back(to_router(w.pos));
      continue;
    }
    const std::optional<geom::Pos2> from = anchor_of(now->from);
    const std::optional<geom::Pos2> to = anchor_of(now->to);
    if (!from || !to) return std::nullopt;
    const Anchors cells_was = cell_anchors(b.anchored.wires[i]);
    o.removed.points.push_back(to_router(cells_was.start));
    o.removed.points.push_back(to_router(cells_was.end));
    // Waypoints whose ordinals the base's exclusion lists were never added, so they are not
    // removed.
    const std::optional<Exclusion>& left_out = b.exclusion(i);
    for (std::size_t w = 0; w < was_record.waypoints.size(); ++w)
      if (!left_out || !left_out->ordinals.contains(w)) o.removed.points.push_back(to_router(was_record.waypoints[w].pos));
    // moving_at maps a base anchored index to its slot in moving; wires that do not move stay
    // NOT_ANCHORED.
    o.moving_at[i] = static_cast<std::uint32_t>(o.moving.wires.size());
    // New anchors at both ends around the base's route.
    o.moving.wires.push_back({*from, b.anchored.wires[i].route, *to});
    o.moving.records.push_back(now);
    o.moving_places.push_back(i);
    const Anchors cells = cell_anchors(o.moving.wires.back());
    o.added.points.push_back(to_router(cells.start));
    o.added.points.push_back(to_router(cells.end));
  }
  sort_once(o.near);
  return o;
}

AmongPoints::AmongPoints(const std::vector<router::Point>& base, std::span<const router::Point> removed,
                         const std::vector<router::Point>& own)
    : base_(base), removed_(removed.begin(), removed.end()), own_(own) {
  std::ranges::sort(removed_);
}

// Counts copies: p is counted among the base points only while the base holds more copies than
// were removed, so with two in the base and one removed it is still counted. base_ must be sorted
// for equal_range.
bool AmongPoints::operator()(router::Point p) {
  const auto [lo, hi] = std::ranges::equal_range(base_, p);
  if (lo != hi) {
    const auto [rlo, rhi] = std::ranges::equal_range(removed_, p);
    if (hi - lo > rhi - rlo) return true;
  }
  // The sorted copy is refreshed only when own_'s size differs from it.
  if (own_sorted_.size() != own_.size()) {
    own_sorted_ = own_;
    std::ranges::sort(own_sorted_);
  }
  return std::ranges::binary_search(own_sorted_, p);
}

void build_on_base(std::optional<router::WindowRouter>& router, const BaseOverlay& o, const std::vector<bool>& masked) {
  trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_build",
                   {{"seeds", o.base.point_count + o.added.points.size()}});
  // The old router is dropped before the new one is built from the base lattice, the added
  // builder, the removed parts and the mask.
  router.reset();
  router.emplace(o.base.lattice, router::RouterNGBuilder(o.added), o.removed, masked);
}

}  // namespace quernel::editor::widget
