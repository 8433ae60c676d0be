#pragma once
// A wire between two pins.

#include <string>
#include <vector>

#include "doc/id.h"
#include "doc/shared_text.h"
#include "doc/values.h"
#include "doc/waypoint.h"

namespace quernel::doc {

struct Route {
  // The scope the wire is drawn in; 0 = the document root.
  BlockId owner{};
  SharedText name{};
  Role role = Role::Accent0;
  // The stored corners in path order; empty = a bare wire.
  std::vector<Waypoint> waypoints{};
  PinId from{};
  PinId to{};

  friend bool operator==(const Route&, const Route&) = default;
};

std::string debug_text(const Route& route);

}  // namespace quernel::doc
