// The drawing's own steps shared by its acts: the scope the creating edits
// name, the shapes a preview supposes, and the scope's re-solve.

#include "editor/widget/drawing.h"

namespace quernel::editor::widget {

using shape::ShapeId;
using shape::ShapeKind;

edit::Scope Drawing::edit_scope() const {
  const auto here = scope();
  return here ? edit::Scope::of_block(*here) : edit::Scope::root();
}

void Drawing::suppose_shapes(std::span<const Supposed> items) {
  supposed.clear();
  for (const auto& [id, rect] : items) {
    supposed.emplace_back(id, rect);
    if (const auto block = id.block(); block && id.kind() == ShapeKind::Rect && shape(ShapeId::icon(*block)))
      supposed.emplace_back(ShapeId::icon(*block), rect);
  }
}

std::vector<edit::SolvedRoute> Drawing::route_update_closed(std::span<const doc::RouteId> ripup,
                                                            const PositionOverrides& overrides,
                                                            const RidingMotion* preview, const Foreground* foreground) {
  return widget::route_update_closed(*this, ripup, overrides, preview, foreground, resolved_routes);
}

}  // namespace quernel::editor::widget
