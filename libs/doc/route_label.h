#pragma once
// A label placed along a wire.

#include <string>

#include "doc/fixed.h"
#include "doc/id.h"

namespace quernel::doc {

struct RouteLabel {
  // The wire the label belongs to (0 names none).
  RouteId owner{};
  // The distance along the wire, in fixed-point pixels.
  FracVal pos{};

  friend bool operator==(const RouteLabel&, const RouteLabel&) = default;
};

std::string debug_text(const RouteLabel& label);

}  // namespace quernel::doc
