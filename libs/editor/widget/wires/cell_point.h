#pragma once
// Grid points and router points name the same cells; these convert field by
// field.

#include "doc/grid.h"
#include "router/point.h"

namespace quernel::editor::widget {

constexpr router::Point to_router(doc::GridPoint p) { return router::point(p.x, p.y); }

constexpr doc::GridPoint to_grid(router::Point p) { return doc::GridPoint{p.x.value, p.y.value}; }

}  // namespace quernel::editor::widget
