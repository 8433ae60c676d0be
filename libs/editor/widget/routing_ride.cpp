#include "editor/widget/routing_ride.h"

#include <vector>

#include "editor/edit/describe.h"
#include "editor/edit/route_edit.h"
#include "editor/gesture/gesture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/foreground.h"
#include "editor/widget/route_update_closed.h"

namespace quernel::editor::widget::routing {

void ride(doc::DocView view, const BlockPath& scopes, const presentation::Presentation& presentation,
          std::optional<Trigger> trigger, doc::CommitBuilder& builder, Copy copy) {
  // The geometry the caller last drew, declared current for the document
  // being solved, so that nothing is materialized again. Accents play no
  // part in a solve and are left out. A solve looks up only the wires of
  // its scope, so the other scopes' geometry is not copied.
  presentation::Presentation own;
  own.routes.stamp = view.doc.stamp();
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  Drawing drawing{.document = view.doc, .index = view.index, .scopes = scopes, .presentation = own, .gesture = idle};
  const auto& caller = presentation.routes.geometry;
  if (copy == Copy::Whole) {
    own.routes.geometry = caller;
  } else if (const doc::BlockIndex* members = view.index.scope(drawing.scope_key())) {
    own.routes.geometry.reserve(members->routes.size());
    for (const doc::RouteId id : members->routes)
      if (const auto it = caller.find(id); it != caller.end()) own.routes.geometry.emplace(id, it->second);
  }

  std::vector<edit::SolvedRoute> solved;
  if (trigger) {
    Foreground foreground = Foreground::written(trigger->ops, drawing);
    for (const geom::Rect& rect : trigger->vacated) foreground.also_disturbed_by(rect, drawing);
    solved = solve_for_commit(drawing, &foreground);
  } else {
    solved = solve_for_commit(drawing, nullptr);
  }
  for (auto& [route, corners] : solved)
    edit::commit_route_edit(view.doc, edit::RouteEdit{std::move(corners), {}, route}, builder);
}

}  // namespace quernel::editor::widget::routing
