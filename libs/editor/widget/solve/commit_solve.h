#pragma once
// The commit's re-solve: the answer the rider asks for, worked out apart
// from the drawing's presentation, and what the geometry it starts from
// was laid for.

#include <optional>
#include <unordered_set>
#include <vector>

#include "doc/document.h"
#include "doc/id.h"
#include "editor/edit/route_edit.h"
#include "editor/presentation/presentation.h"

namespace quernel::editor::widget {

struct ScopeView;
struct Foreground;

// What the geometry a commit solves from was laid for, when a refresh laid
// it: the document, whether every wire of the scope lay there on its stored
// corners, the wires previews have written over since (none: null) and the
// sites filed for that document (none: null). A wire of such a scope whose
// inputs did not change since lies as that refresh laid it, on legs that
// lay straight; a commit then asks it only whether it stores its corners.
struct LaidGeometry {
  const doc::Document* document = nullptr;
  bool straight = false;
  const std::unordered_set<doc::RouteId>* rewritten = nullptr;
  const presentation::Presentation::Sites* sites = nullptr;
  // Whether those sites file the scope's wires (its wires were laid).
  bool sites_file_scope = false;
  // The scope's deferred wires as that refresh left them, if any.
  const presentation::Presentation::Deferral* deferral = nullptr;
};

// What the presentation's geometry was laid for, as the scope sees it; none
// when no refresh laid it or something other than previews wrote it since.
std::optional<LaidGeometry> laid_geometry(const presentation::Presentation& presentation, doc::BlockId scope);

// The answer `route_update_closed({}, {}, nullptr, foreground)` gives (the
// commit-mode solve a gesture's rider asks for), worked out without writing
// the drawing's presentation: the wires it lays are laid on scratch
// geometry, no crossings are computed, and the router is rebuilt in place
// of the one the thread kept from its last solve.
// Given what the geometry was laid for, the wires that change neither take
// it as they were laid (the same answer, without asking their legs again).
std::vector<edit::SolvedRoute> solve_for_commit(const ScopeView& drawing, const Foreground* foreground,
                                                const LaidGeometry* laid = nullptr);
// The same, emptying the foreground once it is read: on a big paste its
// list of raised wires is gone before the router is built.
std::vector<edit::SolvedRoute> solve_for_commit(const ScopeView& drawing, Foreground&& foreground,
                                                const LaidGeometry* laid = nullptr);

}  // namespace quernel::editor::widget
