#include "editor/widget/solve/routing_ride.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "editor/edit/describe.h"
#include "editor/edit/route_edit.h"
#include "editor/gesture/gesture.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/solve/commit_solve.h"

namespace quernel::editor::widget::routing {

namespace {

// Solves on `own`, whose wire geometry the caller has filled.
void ride_on(doc::DocView view, const BlockPath& scopes, presentation::Presentation& own,
             std::optional<Trigger> trigger, const std::optional<LaidGeometry>& laid, doc::CommitBuilder& builder) {
  // The geometry the caller last drew, declared current for the document
  // being solved, so that nothing is materialized again. Accents play no
  // part in a solve and are left out.
  own.routes.stamp = view.doc.stamp();
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  const ScopeView drawing{.document = view.doc, .index = view.index, .scopes = scopes, .presentation = own, .gesture = idle};
  std::vector<edit::SolvedRoute> solved;
  if (trigger) {
    solved = solve_for_commit(drawing, Foreground::written(trigger->ops, drawing, trigger->vacated, laid ? &*laid : nullptr),
                              laid ? &*laid : nullptr);
  } else {
    solved = solve_for_commit(drawing, nullptr);
  }
  // The trigger's op-codes may be the builder's own: nothing reads them
  // after the solve, and the builder grows once, by the wires that change
  // (on a big paste the op-codes are most of what is held).
  trigger.reset();
  const auto changes = [&](const edit::SolvedRoute& answer) {
    const doc::Route* record = view.doc.route(answer.first);
    return record != nullptr && answer.second != record->waypoints;
  };
  builder.ops.reserve(builder.ops.size() + static_cast<std::size_t>(std::ranges::count_if(solved, changes)));
  for (auto& [route, corners] : solved)
    edit::commit_route_edit(view.doc, edit::RouteEdit{std::move(corners), {}, route}, builder);
}

}  // namespace

void ride(doc::DocView view, const BlockPath& scopes, presentation::Presentation& presentation,
          std::optional<Trigger> trigger, doc::CommitBuilder& builder) {
  // Read before the geometry is lent: it stays with the presentation.
  const std::optional<LaidGeometry> laid = laid_geometry(presentation, scopes.last().value_or(doc::ROOT));
  presentation::Presentation own;
  own.routes.geometry.swap(presentation.routes.geometry);
  // The base a drag's frames (or the last commit) left, which the solve
  // may take over, and keeps for the next.
  own.routes.frame_base.swap(presentation.routes.frame_base);
  own.routes.laid_count = presentation.routes.laid_count;
  // Handed back however the solve ends.
  struct Back {
    presentation::Presentation& from;
    presentation::Presentation& to;
    ~Back() {
      to.routes.geometry.swap(from.routes.geometry);
      to.routes.frame_base.swap(from.routes.frame_base);
    }
  } back{own, presentation};
  ride_on(view, scopes, own, trigger, laid, builder);
}

void ride_on_copy(doc::DocView view, const BlockPath& scopes, const presentation::Presentation& presentation,
                  std::optional<Trigger> trigger, doc::CommitBuilder& builder) {
  presentation::Presentation own;
  own.routes.geometry = presentation.routes.geometry;
  // Every wire asked in full.
  ride_on(view, scopes, own, trigger, std::nullopt, builder);
}

}  // namespace quernel::editor::widget::routing
