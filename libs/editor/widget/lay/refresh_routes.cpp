#include "editor/widget/lay/refresh_routes.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "editor/presentation/accent_role.h"

#include "editor/widget/wires/changed_scopes.h"
#include "editor/widget/lay/kept_lays.h"
#include "editor/widget/lay/laid_scopes.h"
#include "editor/widget/lay/materialize_changes.h"
#include "editor/widget/lay/materialize_document.h"
#include "trace/trace.h"

namespace quernel::editor::widget {
namespace {

// Puts back what previews wrote over, when they wrote over the geometry of
// this very document: it is then the geometry laid for it.
bool restore_overwritten(presentation::Presentation::Routes& routes, const doc::Document& document) {
  if (routes.stamp || !routes.overwritten || routes.overwritten->stamp != document.stamp()) return false;
  for (auto& [id, was] : routes.overwritten->saved) {
    if (was) {
      routes.geometry.insert_or_assign(id, std::move(*was));
    } else {
      routes.geometry.erase(id);
    }
  }
  routes.overwritten.reset();
  routes.stamp = document.stamp();
  return true;
}

// Whether the two records give every accent key the same answer: the same
// scope, ends and role (their corners or name may differ).
bool same_accents(const doc::Route& a, const doc::Route& b) {
  return a.owner == b.owner && a.from == b.from && a.to == b.to && a.role == b.role;
}

// Brings accents built for `before` up to the document: only the keys of
// the changed wires' ends can change, each taken again from the wire of
// highest id that ends on that pin in that scope, as a rebuild takes it.
// A wire whose scope, ends and role stayed changes no key (a commit that
// stores the corners of every wire it laid changes no accent). Each key is
// asked once, and each pin's wires are walked once for all its keys, from
// the highest id down: many changed wires on one pin cost one walk of its
// wires, not one per wire.
void patch_accents(presentation::Presentation& presentation, doc::DocView view, const doc::Document& before,
                   const std::vector<doc::RouteId>& changed) {
  auto& accents = presentation.accents;
  if (accents.stamp != before.stamp()) return;
  std::vector<presentation::AccentKey> keys;
  for (const doc::RouteId id : changed) {
    const doc::Route* was = before.route(id);
    const doc::Route* now = view.doc.route(id);
    if (was != nullptr && now != nullptr && same_accents(*was, *now)) continue;
    for (const doc::Route* route : {was, now})
      if (route != nullptr) {
        keys.push_back({route->owner, route->from});
        keys.push_back({route->owner, route->to});
      }
  }
  // By pin, then scope: a pin's keys stand together, each once.
  const auto by_pin = [](const presentation::AccentKey& a, const presentation::AccentKey& b) {
    return std::pair(a.pin, a.scope) < std::pair(b.pin, b.scope);
  };
  std::ranges::sort(keys, by_pin);
  const auto repeated = std::ranges::unique(keys);
  keys.erase(repeated.begin(), repeated.end());
  std::vector<const doc::Route*> last;
  for (auto first = keys.begin(); first != keys.end();) {
    const doc::PinId pin = first->pin;
    const auto end = std::find_if(first, keys.end(), [&](const presentation::AccentKey& k) { return k.pin != pin; });
    const std::span<const presentation::AccentKey> at_pin(first, end);
    last.assign(at_pin.size(), nullptr);
    std::size_t open = at_pin.size();
    if (const doc::PinIndex* at = view.index.pin(pin)) {
      const std::vector<doc::RouteId>& ids = at->routes.ids();
      for (auto id = ids.rbegin(); id != ids.rend() && open > 0; ++id) {
        const doc::Route* route = view.doc.route(*id);
        if (route == nullptr) continue;
        const auto key = std::ranges::lower_bound(at_pin, presentation::AccentKey{route->owner, pin}, by_pin);
        if (key == at_pin.end() || key->scope != route->owner) continue;
        const doc::Route*& found = last[static_cast<std::size_t>(key - at_pin.begin())];
        if (found != nullptr) continue;
        found = route;
        --open;
      }
    }
    for (std::size_t k = 0; k < at_pin.size(); ++k) {
      if (last[k] == nullptr) {
        accents.table.erase(at_pin[k]);
      } else {
        accents.table.insert_or_assign(at_pin[k], presentation::accent_of(last[k]->role));
      }
    }
    first = end;
  }
  accents.stamp = view.doc.stamp();
}

// Whether the refresh that would lay the whole document lays every scope
// or leaves each for when it is asked about.
enum class Laying { Every, Late };

void refresh(presentation::Presentation& presentation, doc::DocView view, Laying laying) {
  auto& routes = presentation.routes;
  if (routes.stamp == view.doc.stamp()) return;
  if (restore_overwritten(routes, view.doc)) return;
  if (take_kept_lay(presentation, view.doc)) {
    if (!routes.sites) file_laid_sites(view, presentation);
    return;
  }
  // The geometry is the one laid for `laid` while no one wrote it since.
  std::optional<doc::Document> before;
  if (routes.laid && routes.stamp == routes.laid->stamp()) before = std::move(routes.laid);
  routes.laid.reset();
  routes.overwritten.reset();
  ++routes.laid_count;
  routes.stamp = view.doc.stamp();
  {
    trace::Span span(trace::Level::Info, PRESENTATION_TARGET, "materialize_document");
    if (before) {
      DocChanges changes = changed_scopes(*before, view.doc);
      keep_before_relaying(presentation, *before, changes.routes.size());
      patch_accents(presentation, view, *before, changes.routes);
      keep_laid_scopes(presentation, changes.scopes);
      materialize_changes(view, presentation, *before, changes);
    } else if (laying == Laying::Late) {
      lay_no_scope(view, presentation);
    } else {
      materialize_document(view, presentation);
      routes.laid_scopes.reset();
    }
  }
  if (!routes.sites) file_laid_sites(view, presentation);
  routes.laid = view.doc;
}

}  // namespace

void refresh_routes(presentation::Presentation& presentation, doc::DocView view) {
  refresh(presentation, view, Laying::Every);
  lay_every_scope(view, presentation);
}

void refresh_scope_routes(presentation::Presentation& presentation, doc::DocView view, doc::BlockId scope) {
  refresh(presentation, view, Laying::Late);
  lay_scope(view, presentation, scope);
}

void refresh_stale_routes(presentation::Presentation& presentation, doc::DocView view) {
  refresh(presentation, view, Laying::Every);
}

}  // namespace quernel::editor::widget
