#include "editor/edit/move_conflicts.h"

#include <algorithm>
#include <optional>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/edit/cell_snap.h"

namespace quernel::editor::edit {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

// A moving block or port body: where it stands and the scope it stands in.
struct Body {
  ShapeId id;
  doc::GridRect rect;
  doc::BlockId scope;
};

std::optional<Body> body_of(const doc::Document& document, ShapeId id) {
  if (id.kind() == ShapeKind::Rect) {
    if (const doc::Block* block = document.block(doc::BlockId{id.number()})) return Body{id, block->rect, block->parent};
  } else if (const auto pin_id = id.port()) {
    if (const doc::Pin* pin = document.pin(*pin_id)) return Body{id, pin->rect, pin->owner};
  }
  return std::nullopt;
}

void add_overlap(std::vector<doc::GridRect>& out, const doc::GridRect& destination, const doc::GridRect& obstacle) {
  if (auto shared = destination.intersection(obstacle)) out.push_back(*shared);
}

std::vector<doc::GridRect> alone(const doc::DocView& view, ShapeId shape, doc::GridVec cells) {
  std::vector<doc::GridRect> out;
  const auto body = body_of(view.doc, shape);
  if (!body) return out;
  const doc::BlockIndex* scope = view.index.scope(body->scope);
  if (scope == nullptr) return out;
  const doc::GridRect destination = body->rect.translate(cells);
  for (const doc::BlockId child : scope->children) {
    if (shape == ShapeId::rect(child)) continue;
    if (const doc::Block* block = view.doc.block(child)) add_overlap(out, destination, block->rect);
  }
  for (const doc::PinId port : scope->pins) {
    if (shape == ShapeId::port(port)) continue;
    if (const doc::Pin* pin = view.doc.pin(port)) add_overlap(out, destination, pin->rect);
  }
  return out;
}

template <class T>
bool holds(const std::vector<T>& sorted, T value) {
  return std::binary_search(sorted.begin(), sorted.end(), value);
}

std::vector<doc::GridRect> group(const doc::DocView& view, std::span<const ShapeId> shapes, doc::GridVec cells) {
  std::vector<doc::GridRect> out;
  std::vector<doc::BlockId> moving_blocks;
  std::vector<doc::PinId> moving_pins;
  std::vector<Body> bodies;
  for (const ShapeId id : shapes) {
    if (id.kind() == ShapeKind::Rect) moving_blocks.push_back(doc::BlockId{id.number()});
    if (const auto pin = id.port()) moving_pins.push_back(*pin);
    if (auto body = body_of(view.doc, id)) bodies.push_back(*body);
  }
  std::ranges::sort(moving_blocks);
  std::ranges::sort(moving_pins);
  // The bodies of one scope side by side, each scope met once.
  std::ranges::stable_sort(bodies, {}, &Body::scope);

  for (auto first = bodies.begin(); first != bodies.end();) {
    const doc::BlockId scope_id = first->scope;
    const auto last = std::find_if(first, bodies.end(), [&](const Body& b) { return b.scope != scope_id; });
    const std::span<const Body> members(first, last);
    first = last;
    const doc::BlockIndex* scope = view.index.scope(scope_id);
    if (scope == nullptr) continue;
    const auto test = [&](const doc::GridRect& obstacle) {
      for (const Body& body : members) {
        // An overlap the body arrived with is not one the move creates.
        if (body.rect.intersects(obstacle)) continue;
        add_overlap(out, body.rect.translate(cells), obstacle);
      }
    };
    for (const doc::BlockId child : scope->children) {
      if (holds(moving_blocks, child)) continue;
      if (const doc::Block* block = view.doc.block(child)) test(block->rect);
    }
    for (const doc::PinId port : scope->pins) {
      if (holds(moving_pins, port)) continue;
      if (const doc::Pin* pin = view.doc.pin(port)) test(pin->rect);
    }
  }
  return out;
}

}  // namespace

std::vector<doc::GridRect> move_conflicts(const doc::DocView& view, std::span<const ShapeId> shapes, Moving moving,
                                          float dx, float dy) {
  const doc::GridVec cells = snap_delta(dx, dy);
  if (shapes.empty()) return {};
  if (shapes.size() == 1 && moving == Moving::Alone) return alone(view, shapes.front(), cells);
  return group(view, shapes, cells);
}

std::vector<doc::GridRect> standing_conflicts(std::span<const doc::GridRect> rects) {
  std::vector<doc::GridRect> out;
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      if (auto shared = rects[i].intersection(rects[j])) out.push_back(*shared);
  return out;
}

}  // namespace quernel::editor::edit
