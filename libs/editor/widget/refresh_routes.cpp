#include "editor/widget/refresh_routes.h"

#include "editor/widget/materialize_document.h"
#include "trace/trace.h"

namespace quernel::editor::widget {

void refresh_routes(presentation::Presentation& presentation, doc::DocView view) {
  if (presentation.routes.stamp == view.doc.stamp()) return;
  presentation.routes.stamp = view.doc.stamp();
  trace::Span span(trace::Level::Info, PRESENTATION_TARGET, "materialize_document");
  materialize_document(view, presentation);
}

}  // namespace quernel::editor::widget
