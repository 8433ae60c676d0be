#include "editor/widget/refresh_routes.h"

#include <utility>

#include "editor/widget/changed_scopes.h"
#include "editor/widget/materialize_changes.h"
#include "editor/widget/materialize_document.h"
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

}  // namespace

void refresh_routes(presentation::Presentation& presentation, doc::DocView view) {
  auto& routes = presentation.routes;
  if (routes.stamp == view.doc.stamp()) return;
  if (restore_overwritten(routes, view.doc)) return;
  // The geometry is the one laid for `laid` while no one wrote it since.
  std::optional<doc::Document> before;
  if (routes.laid && routes.stamp == routes.laid->stamp()) before = std::move(routes.laid);
  routes.laid.reset();
  routes.overwritten.reset();
  routes.stamp = view.doc.stamp();
  {
    trace::Span span(trace::Level::Info, PRESENTATION_TARGET, "materialize_document");
    if (before) {
      materialize_changes(view, presentation, *before, changed_scopes(*before, view.doc));
    } else {
      materialize_document(view, presentation);
    }
  }
  routes.laid = view.doc;
}

}  // namespace quernel::editor::widget
