/*
 * Lays a drawn wire's edges on a router as wire cost: runs of joined edges gather in the reused
 * buffer, each deferred as one leg.
 */
#include "editor/widget/wires/wire_weigher.h"

#include "editor/widget/wires/cell_point.h"
#include "router/cost.h"

namespace quernel::editor::widget {

template <class Router>
void Weigher::weigh_on(const presentation::RouteGeometry& g, Router& router) {
  const auto flush = [&] {
    router.defer_leg(chain_, router::WIRE_COST);
    chain_.clear();
  };
  chain_.clear();
  for (const auto& [id, e] : g.edges) {
    // An edge starting elsewhere than the run's last point ends that run, which is deferred and
    // cleared first.
    if (!chain_.empty() && chain_.back() != to_router(e.start)) flush();
    if (chain_.empty()) chain_.push_back(to_router(e.start));
    chain_.push_back(to_router(e.end));
  }
  flush();
}

void Weigher::weigh(const presentation::RouteGeometry& g, router::ClosedRouter& router) { weigh_on(g, router); }
void Weigher::weigh(const presentation::RouteGeometry& g, router::WindowRouter& router) { weigh_on(g, router); }

}  // namespace quernel::editor::widget
