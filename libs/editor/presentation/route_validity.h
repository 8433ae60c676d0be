#pragma once
// Whether materialized wires have the shape every reader relies on: edges,
// each horizontal or vertical, joined end to start from the wire's start
// anchor to its end anchor. The messages open with the wire's name so that
// a failure points at the wire at fault. Tests and the diagnostic
// procedures share these checks.

#include <expected>
#include <string>
#include <string_view>

#include "base/display.h"
#include "doc/document.h"
#include "editor/presentation/presentation.h"
#include "editor/presentation/route.h"

namespace quernel::editor::presentation {

// The first rule a wire breaks, as a sentence naming the wire.
struct [[nodiscard]] InvalidRoute {
  std::string message;
  friend bool operator==(const InvalidRoute&, const InvalidRoute&) = default;
};

std::string display_text(const InvalidRoute& fault);

// The first rule the geometry breaks, in this order: no edges, a slanted
// edge, a gap between consecutive edges, a first edge away from the start
// anchor, a last edge away from the end anchor. A zero-length edge passes.
[[nodiscard]] std::expected<void, InvalidRoute> assert_route_valid(const RouteGeometry& g, std::string_view name);

// Every route of the document, ascending, has geometry in the presentation
// and that geometry is valid, each named "route r<n>"; a document without
// routes fails too.
[[nodiscard]] std::expected<void, InvalidRoute> assert_all_routes_valid(const doc::Document& document,
                                                                        const Presentation& presentation);

}  // namespace quernel::editor::presentation
