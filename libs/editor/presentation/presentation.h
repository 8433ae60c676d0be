#pragma once
// The caches the drawing reads instead of deriving them from the document on
// every frame: wire geometry per route, pin accents and text-box extents.
// The first two are keyed on the document's stamp; extents on their text.

#include <optional>
#include <unordered_map>

#include "doc/document.h"
#include "doc/id.h"
#include "doc/rev.h"
#include "editor/presentation/accents.h"
#include "editor/presentation/route.h"
#include "editor/presentation/text_extents.h"

namespace quernel::editor::presentation {

struct Presentation {
  struct Accents {
    std::optional<doc::DocStamp> stamp;
    AccentTable table;
  };
  struct Routes {
    std::optional<doc::DocStamp> stamp;
    std::unordered_map<doc::RouteId, RouteGeometry> geometry;
  };

  Accents accents;
  Routes routes;
  TextExtents extents;

  // Rebuilds the accent table when the document's stamp differs from the
  // one it was built for: every route in ascending id order sets the accent
  // of both its end pins in its owner's scope, so the highest id wins.
  void refresh_accents(const doc::Document& document);

  // The accent table as the scope sees it (none = the root).
  ShapeAccents shape_accents(std::optional<doc::BlockId> scope) const {
    return ShapeAccents{scope, &accents.table};
  }

  // The geometry of a route, when materialized.
  const RouteGeometry* route(doc::RouteId id) const;
};

}  // namespace quernel::editor::presentation
