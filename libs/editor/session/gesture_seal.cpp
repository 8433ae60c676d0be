#include "editor/session/gesture_seal.h"

#include <string>
#include <vector>

#include "editor/gesture/edit_names.h"
#include "editor/gesture/vacated_rects.h"
#include "editor/widget/lay/laid_scopes.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/solve/pin_scopes_beyond.h"
#include "editor/widget/solve/routing_ride.h"

namespace quernel::editor::gesture {

std::optional<Sealed> seal(const doc::Document& base, doc::DocIndex& index, const BlockPath& scopes,
                           presentation::Presentation& presentation, Gesture& gesture) {
  if (gesture.builder.ops.empty()) return std::nullopt;
  const doc::DocView view = index.view(base);
  std::string label = gesture.title.describing(view, gesture.builder.ops);
  const std::vector<geom::Rect> vacated = vacated_rects(gesture.builder.ops, base);
  // Sealing drops the prediction unread, so the rider's op-codes are only
  // folded for the refusal it would report, not indexed.
  gesture.author(
      view, edit_name::SOLVE_RIDER,
      [&](doc::DocView read, doc::CommitBuilder& builder) {
        // The rider reads the gesture's own op-codes before it pushes onto
        // the same builder: they are not copied (a big paste holds millions).
        // The other scopes where a moved pin is drawn are judged first: the
        // op-codes they copy are the gesture's own.
        const std::vector<widget::routing::ScopeBeyond> beyond =
            widget::routing::scopes_beyond(view, read, scopes, builder.ops);
        // The host drew the scope, which laid it; laid here for a caller
        // that did not.
        widget::lay_scope(view, presentation, scopes.last().value_or(doc::ROOT));
        widget::routing::ride(read, scopes, presentation, widget::routing::Trigger{builder.ops, vacated}, builder);
        for (const widget::routing::ScopeBeyond& other : beyond) {
          // Solved from its wires as laid for the base: laid now when the
          // host never drew that scope.
          widget::refresh_scope_routes(presentation, view, other.scopes.last().value_or(doc::ROOT));
          widget::routing::ride(read, other.scopes, presentation, widget::routing::Trigger{other.ops, {}}, builder);
        }
      },
      Gesture::Restage::FoldOnly);
  std::optional<doc::Document> folded = gesture.take_fold(base);
  std::optional<doc::Commit> commit = gesture.seal(std::move(label));
  if (!commit) return std::nullopt;
  return Sealed{std::move(*commit), std::move(folded)};
}

}  // namespace quernel::editor::gesture
