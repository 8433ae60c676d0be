#include "editor/widget/lay/kept_lays.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace quernel::editor::widget {
namespace {

using presentation::Presentation;

// Whether the geometry is the lay of `routes.laid`, written by nothing
// since: what may be kept or traded for a kept lay.
bool current_is_a_lay(const Presentation::Routes& routes) {
  return routes.laid && routes.stamp == routes.laid->stamp() && !routes.overwritten;
}

// The entries of the wires, pins and blocks that differ between the two
// documents, counted up to `most`; shared subtrees are skipped, so this
// costs about what it counts.
std::size_t distance(const doc::Document& a, const doc::Document& b, std::size_t most) {
  std::size_t count = 0;
  const auto counted = [&](const auto&, const auto*, const auto*) { return ++count < most; };
  const auto same = [](const auto& x, const auto& y) { return x == y; };
  a.content().routes.diff_while(b.content().routes, same, counted);
  if (count < most) a.content().pins.diff_while(b.content().pins, same, counted);
  if (count < most) a.content().blocks.diff_while(b.content().blocks, same, counted);
  return std::min(count, most);
}

Presentation::KeptLay taken_current(Presentation& presentation) {
  auto& routes = presentation.routes;
  Presentation::KeptLay out{*routes.laid,
                            std::move(routes.geometry),
                            std::move(routes.straight),
                            std::move(routes.deferred),
                            std::move(routes.sites),
                            std::move(routes.laid_scopes),
                            std::move(presentation.accents)};
  routes.geometry.clear();
  routes.straight.clear();
  routes.deferred.clear();
  routes.sites.reset();
  routes.laid_scopes.reset();
  presentation.accents = {};
  return out;
}

// The kept lay made current; what the current geometry kept for previews
// and frames is of another document and goes.
void made_current(Presentation& presentation, Presentation::KeptLay kept) {
  auto& routes = presentation.routes;
  routes.stamp = kept.laid.stamp();
  routes.laid = std::move(kept.laid);
  routes.geometry = std::move(kept.geometry);
  routes.straight = std::move(kept.straight);
  routes.deferred = std::move(kept.deferred);
  routes.sites = std::move(kept.sites);
  routes.laid_scopes = std::move(kept.laid_scopes);
  presentation.accents = std::move(kept.accents);
  routes.overwritten.reset();
  routes.frame.reset();
  ++routes.laid_count;
}

void drop_past_most(Presentation::Routes& routes) {
  const std::size_t most = routes.kept_most;
  if (routes.kept.size() > most)
    routes.kept.erase(routes.kept.begin(), routes.kept.begin() + static_cast<std::ptrdiff_t>(routes.kept.size() - most));
}

// Trades the current lay for the kept one at `at`.
void trade(Presentation& presentation, std::size_t at) {
  auto& kept = presentation.routes.kept;
  Presentation::KeptLay found = std::move(kept[at]);
  kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(at));
  if (current_is_a_lay(presentation.routes)) kept.push_back(taken_current(presentation));
  made_current(presentation, std::move(found));
  drop_past_most(presentation.routes);
}

}  // namespace

void keep_before_relaying(Presentation& presentation, const doc::Document& laid, std::size_t relaid) {
  auto& routes = presentation.routes;
  if (relaid < KEEP_WHEN_RELAYING || routes.kept_most == 0) return;
  routes.kept.push_back(Presentation::KeptLay{laid, routes.geometry, routes.straight, routes.deferred, routes.sites,
                                              routes.laid_scopes, presentation.accents});
  drop_past_most(routes);
}

bool take_kept_lay(Presentation& presentation, const doc::Document& document) {
  auto& routes = presentation.routes;
  if (routes.kept.empty()) return false;
  for (std::size_t k = routes.kept.size(); k-- > 0;) {
    if (routes.kept[k].laid.stamp() != document.stamp()) continue;
    trade(presentation, k);
    return true;
  }
  // Near the current lay (a commit, a step of undo) nothing kept is looked at.
  constexpr std::size_t ALL = std::numeric_limits<std::size_t>::max();
  std::size_t best = current_is_a_lay(routes) ? distance(*routes.laid, document, KEEP_WHEN_RELAYING) : ALL;
  if (best < KEEP_WHEN_RELAYING) return false;
  if (best != ALL) best = distance(*routes.laid, document, ALL);
  std::optional<std::size_t> nearest;
  for (std::size_t k = 0; k < routes.kept.size(); ++k) {
    const std::size_t d = distance(routes.kept[k].laid, document, best);
    if (d < best) {
      best = d;
      nearest = k;
    }
  }
  if (nearest) trade(presentation, *nearest);
  return false;
}

}  // namespace quernel::editor::widget
