#pragma once
// For tests that hold a solve knowing how the geometry was laid to one that
// knows less: whether the refresh that laid a scope deferred a wire (laid it
// on the scope's router) and knows what its lay read, which the first may
// keep as laid where the second lays it again.

#include <algorithm>

#include "doc/id.h"
#include "editor/presentation/presentation.h"

namespace quernel::editor::testing {

// The scope's deferred wires as the presentation's last refresh left them;
// none when it laid none there.
inline const presentation::Presentation::Deferral* deferral_of(const presentation::Presentation& p, doc::BlockId scope) {
  const auto it = p.routes.deferred.find(scope);
  return it == p.routes.deferred.end() ? nullptr : &it->second;
}

inline bool deferred_with_reach(const presentation::Presentation::Deferral* deferral, doc::RouteId id) {
  return deferral != nullptr &&
         std::ranges::any_of(deferral->wires, [&](const auto& w) { return w.id == id && w.reach.has_value(); });
}

}  // namespace quernel::editor::testing
