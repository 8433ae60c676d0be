/*
 * Weighs a laid wire's edges onto the router, joining consecutive edges into chains that are each
 * deferred as one leg at wire cost.
 */
#include "editor/widget/wire_weigher.h"

#include "editor/widget/cell_point.h"
#include "router/cost.h"

namespace quernel::editor::widget {

void Weigher::weigh(const presentation::RouteGeometry& g, router::ClosedRouter& router) {
  chain_.clear();
  for (const auto& [id, e] : g.edges) {
    // An edge that starts elsewhere than the chain's last point ends the chain, so a gap is never
    // weighed as a leg.
    if (!chain_.empty() && chain_.back() != to_router(e.start)) flush(router);
    if (chain_.empty()) chain_.push_back(to_router(e.start));
    chain_.push_back(to_router(e.end));
  }
  flush(router);
}

void Weigher::flush(router::ClosedRouter& router) {
  router.defer_leg(chain_, router::WIRE_COST);
  chain_.clear();
}

}  // namespace quernel::editor::widget
