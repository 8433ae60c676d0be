/*
 * Finds where moving shapes by a snapped delta would land them on siblings, returning each overlap
 * as a rectangle. Only blocks and port bodies are tested; other shapes have no body and are passed
 * over. A shape moved alone is checked against every other child block and port of its scope. A
 * group is split by scope, and each member's destination is checked against the scope's non-moving
 * children, counting only overlaps that member did not already have. Children come from the
 * caller's standing blocks instead of the records when those belong to the scope.
 */
#include "editor/edit/move_conflicts.h"

#include <algorithm>
#include <optional>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/edit/cell_snap.h"
#include "editor/edit/held_records.h"

namespace quernel::editor::edit {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

// A moving block or port body: where it stands and the scope it stands in.
struct Body {
  // Where the body stands now. Only group fills destination; alone computes its own.
  doc::GridRect rect;
  doc::BlockId scope;
  doc::GridRect destination{};
};

// GridRect::intersects without building the intersection: this runs for
// every pair of a moving body and a sibling.
bool overlap(const doc::GridRect& a, const doc::GridRect& b) {
  // Edges are half-open: a rect at x 0 with right() 8 and one at x 8 do not overlap, because 8 < 8
  // fails.
  return a.top_left.x < b.right() && b.top_left.x < a.right() && a.top_left.y < b.bottom() &&
         b.top_left.y < a.bottom();
}

// A box in 64 bits around several rectangles.
struct Bounds {
  // Held as int64_t because right() and bottom() come back in that type, and std::max here needs
  // both sides to be of one type.
  std::int64_t left, top, right, bottom;
  void add(const doc::GridRect& r) {
    left = std::min<std::int64_t>(left, r.top_left.x);
    top = std::min<std::int64_t>(top, r.top_left.y);
    right = std::max(right, r.right());
    bottom = std::max(bottom, r.bottom());
  }
  // Whatever overlaps a rectangle inside the box overlaps the box.
  bool overlaps(const doc::GridRect& r) const {
    return left < r.right() && r.top_left.x < right && top < r.bottom() && r.top_left.y < bottom;
  }
};

// The box starts from one rectangle and has no empty form, so group seeds it with a member before
// adding the rest.
Bounds bounds_of(const doc::GridRect& r) { return {r.top_left.x, r.top_left.y, r.right(), r.bottom()}; }

std::optional<Body> body_of(const doc::Document& document, ShapeId id) {
  // Rect ids name blocks by number and port ids name pins; an id whose record is gone gives no
  // body.
  if (id.kind() == ShapeKind::Rect) {
    if (const doc::Block* block = document.block(doc::BlockId{id.number()})) return Body{block->rect, block->parent};
  } else if (const auto pin_id = id.port()) {
    if (const doc::Pin* pin = document.pin(*pin_id)) return Body{pin->rect, pin->owner};
  }
  return std::nullopt;
}

// f(id, rect) for each child block of the scope, ascending: from the
// standing blocks where they are the scope's, else from the records.
template <class F>
void each_child(const doc::DocView& view, doc::BlockId scope_id, const doc::BlockIndex& scope,
                const std::optional<StandingBlocks>& standing, F&& f) {
  // The standing list replaces the records only for its own scope; other scopes read the block
  // records.
  if (standing && standing->scope == scope_id) {
    for (const StandingBlock& block : standing->blocks) f(block.id, block.rect);
    return;
  }
  for_each_held(view.doc.content().blocks, scope.children,
                [&](doc::BlockId child, const doc::Block& block) { f(child, block.rect); });
}

// Pushes the shared part only when intersection yields one.
void add_overlap(std::vector<doc::GridRect>& out, const doc::GridRect& destination, const doc::GridRect& obstacle) {
  if (auto shared = destination.intersection(obstacle)) out.push_back(*shared);
}

std::vector<doc::GridRect> alone(const doc::DocView& view, ShapeId shape, doc::GridVec cells,
                                 const std::optional<StandingBlocks>& standing) {
  std::vector<doc::GridRect> out;
  const auto body = body_of(view.doc, shape);
  // With no body, or no index for its scope, there is nothing to test and no conflict.
  if (!body) return out;
  const doc::BlockIndex* scope = view.index.scope(body->scope);
  if (scope == nullptr) return out;
  const doc::GridRect destination = body->rect.translate(cells);
  each_child(view, body->scope, *scope, standing, [&](doc::BlockId child, const doc::GridRect& rect) {
    // The shape skips only itself, by id. Unlike in a group, an overlap it already had is counted
    // again at its destination.
    if (shape != ShapeId::rect(child) && overlap(destination, rect)) add_overlap(out, destination, rect);
  });
  for_each_held(view.doc.content().pins, scope->pins, [&](doc::PinId port, const doc::Pin& pin) {
    if (shape != ShapeId::port(port) && overlap(destination, pin.rect)) add_overlap(out, destination, pin.rect);
  });
  return out;
}

template <class T>
bool holds(const std::vector<T>& sorted, T value) {
  return std::binary_search(sorted.begin(), sorted.end(), value);
}

std::vector<doc::GridRect> group(const doc::DocView& view, std::span<const ShapeId> shapes, doc::GridVec cells,
                                 const std::optional<StandingBlocks>& standing) {
  std::vector<doc::GridRect> out;
  std::vector<doc::BlockId> moving_blocks;
  std::vector<doc::PinId> moving_pins;
  std::vector<Body> bodies;
  // A rect or port id enters the moving lists even when its record is gone, so nothing with that
  // id is tested as an obstacle.
  for (const ShapeId id : shapes) {
    if (id.kind() == ShapeKind::Rect) moving_blocks.push_back(doc::BlockId{id.number()});
    if (const auto pin = id.port()) moving_pins.push_back(*pin);
    if (auto body = body_of(view.doc, id)) {
      body->destination = body->rect.translate(cells);
      bodies.push_back(*body);
    }
  }
  std::ranges::sort(moving_blocks);
  std::ranges::sort(moving_pins);
  // The bodies of one scope side by side, each scope met once.
  std::ranges::stable_sort(bodies, {}, &Body::scope);

  // Each pass takes one run of equal scopes and moves first past it.
  for (auto first = bodies.begin(); first != bodies.end();) {
    const doc::BlockId scope_id = first->scope;
    const auto last = std::find_if(first, bodies.end(), [&](const Body& b) { return b.scope != scope_id; });
    const std::span<const Body> members(first, last);
    first = last;
    const doc::BlockIndex* scope = view.index.scope(scope_id);
    if (scope == nullptr) continue;
    // Where the members land, as one box: a sibling outside it meets none.
    Bounds landing = bounds_of(members.front().destination);
    for (const Body& body : members) landing.add(body.destination);
    const auto test = [&](const doc::GridRect& obstacle) {
      // The landing box is tested first; only an obstacle inside it is compared with each member.
      if (!landing.overlaps(obstacle)) return;
      for (const Body& body : members) {
        // An overlap the body arrived with is not one the move creates.
        if (overlap(body.rect, obstacle)) continue;
        if (overlap(body.destination, obstacle)) add_overlap(out, body.destination, obstacle);
      }
    };
    each_child(view, scope_id, *scope, standing, [&](doc::BlockId child, const doc::GridRect& rect) {
      // Moving blocks are not obstacles, since they move with the group; moving ports are skipped
      // the same way below.
      if (!holds(moving_blocks, child)) test(rect);
    });
    for_each_held(view.doc.content().pins, scope->pins, [&](doc::PinId port, const doc::Pin& pin) {
      if (!holds(moving_pins, port)) test(pin.rect);
    });
  }
  return out;
}

}  // namespace

std::vector<doc::GridRect> move_conflicts(const doc::DocView& view, std::span<const ShapeId> shapes, Moving moving,
                                          float dx, float dy, std::optional<StandingBlocks> standing) {
  // The delta is snapped before the empty check, and an empty list yields no conflicts.
  const doc::GridVec cells = snap_delta(dx, dy);
  if (shapes.empty()) return {};
  // A single shape passed as Group goes through group, which ignores overlaps it already had,
  // while Alone counts them.
  if (shapes.size() == 1 && moving == Moving::Alone) return alone(view, shapes.front(), cells, standing);
  return group(view, shapes, cells, standing);
}

}  // namespace quernel::editor::edit
