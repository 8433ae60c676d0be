/*
 * Tracks which scopes' wires are laid for the current document, so that scopes are laid one at a
 * time as they are needed. `lay_no_scope` drops wires gone from the document and starts an empty
 * set of laid scopes. `lay_scope` then adds one scope at a time, and `lay_every_scope` lays the
 * rest. An absent set (`laid_scopes` empty) means every scope is laid. Each scope is filed in the
 * sites as it is laid, when those sites belong to the same document.
 */
#include "editor/widget/lay/laid_scopes.h"

#include <algorithm>
#include <span>

#include "editor/widget/lay/materialize_changes.h"
#include "editor/widget/lay/materialize_document.h"

namespace quernel::editor::widget {

bool geometry_current_for(const presentation::Presentation& presentation, const doc::Document& document) {
  const auto& routes = presentation.routes;
  // With no stamp, previews wrote over the geometry, and `overwritten` records which document it
  // was laid for.
  if (routes.stamp) return *routes.stamp == document.stamp();
  return routes.overwritten && routes.overwritten->stamp == document.stamp();
}

bool scope_laid(const presentation::Presentation& presentation, const doc::Document& document, doc::BlockId scope) {
  const auto& laid = presentation.routes.laid_scopes;
  // An absent set counts every scope as laid.
  return geometry_current_for(presentation, document) && (!laid || laid->contains(scope));
}

void lay_no_scope(doc::DocView view, presentation::Presentation& presentation) {
  auto& routes = presentation.routes;
  // Geometry of wires the document still holds stays, for each scope's lay to write over.
  std::erase_if(routes.geometry, [&](const auto& entry) { return view.doc.route(entry.first) == nullptr; });
  routes.straight.clear();
  routes.deferred.clear();
  routes.laid_scopes.emplace();
  routes.sites.reset();
}

void lay_scope(doc::DocView view, presentation::Presentation& presentation, doc::BlockId scope) {
  auto& routes = presentation.routes;
  // Past this check `laid_scopes` is engaged, since an absent set makes `scope_laid` true.
  if (scope_laid(presentation, view.doc, scope) || !geometry_current_for(presentation, view.doc)) return;
  // Previews wrote over the geometry laid for this document (elsewhere:
  // they write only the scope they preview, which was laid first). The
  // scope is laid beside what they wrote, which stays for the next refresh
  // to put back.
  const bool previewed = !routes.stamp;
  // The stamp is set only for this call, and cleared again after it if previews had cleared it.
  routes.stamp = view.doc.stamp();
  const doc::BlockId one[] = {scope};
  materialize_scopes(view, presentation, one);
  if (previewed) routes.stamp.reset();
  routes.laid_scopes->insert(scope);
  // Sites filed for another document are left for a refresh to file afresh.
  if (routes.sites && routes.sites->stamp == view.doc.stamp())
    file_scope_sites(view, *routes.sites, routes.geometry, scope);
}

void lay_every_scope(doc::DocView view, presentation::Presentation& presentation) {
  auto& routes = presentation.routes;
  // This is stricter than `geometry_current_for`: previewed geometry, which has no stamp, is not
  // laid here.
  if (!routes.laid_scopes || routes.stamp != view.doc.stamp()) return;
  std::vector<doc::BlockId> scopes;
  for (const auto& [key, members] : view.index.blocks)
    if (!routes.laid_scopes->contains(key)) scopes.push_back(key);
  // Sorted, so scopes are laid in ascending id whatever order the index yields.
  std::sort(scopes.begin(), scopes.end());
  materialize_scopes(view, presentation, scopes);
  if (routes.sites && routes.sites->stamp == view.doc.stamp())
    for (const doc::BlockId scope : scopes) file_scope_sites(view, *routes.sites, routes.geometry, scope);
  routes.laid_scopes.reset();
}

void keep_laid_scopes(const presentation::Presentation& presentation, std::vector<doc::BlockId>& scopes) {
  const auto& laid = presentation.routes.laid_scopes;
  // With no set, every scope counts as laid and the list is left whole.
  if (laid) std::erase_if(scopes, [&](doc::BlockId scope) { return !laid->contains(scope); });
}

void file_laid_sites(doc::DocView view, presentation::Presentation& presentation) {
  auto& routes = presentation.routes;
  if (!routes.laid_scopes) {
    file_sites(view, presentation);
    return;
  }
  // Replaces any earlier sites, so scopes not yet laid stay unfiled until `lay_scope` files them.
  presentation::Presentation::Sites& sites = routes.sites.emplace();
  sites.stamp = view.doc.stamp();
  std::vector<doc::BlockId> scopes(routes.laid_scopes->begin(), routes.laid_scopes->end());
  std::sort(scopes.begin(), scopes.end());
  for (const doc::BlockId scope : scopes) file_scope_sites(view, sites, routes.geometry, scope);
}

}  // namespace quernel::editor::widget
