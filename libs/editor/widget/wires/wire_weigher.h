#pragma once
// Laying a drawn wire's cost on a router: what keeps a wire being solved
// off the wires already drawn.

#include <vector>

#include "editor/presentation/route.h"
#include "router/closed_router.h"
#include "router/window_router.h"
#include "router/point.h"

namespace quernel::editor::widget {

// Lays the wire cost along every edge of a drawn wire: each run of joined
// edges as one leg, which the router walks from node to node instead of
// finding both ends of every edge. The legs wait until a search reaches
// their lines: of a whole sheet's wires, the few near the wires being
// solved are ever laid. Keeps its buffer between wires.
class Weigher {
 public:
  void weigh(const presentation::RouteGeometry& g, router::ClosedRouter& router);
  void weigh(const presentation::RouteGeometry& g, router::WindowRouter& router);

 private:
  template <class Router>
  void weigh_on(const presentation::RouteGeometry& g, Router& router);
  std::vector<router::Point> chain_;
};

}  // namespace quernel::editor::widget
