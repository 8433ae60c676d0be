/*
 * Renders an Allocator for debugging as a struct named Allocator whose fields are the seven
 * per-kind marks in decimal, in declaration order.
 */
#include "doc/allocator.h"

#include "base/debug_struct.h"

namespace quernel::doc {

std::string debug_text(const Allocator& ids) {
  return base::DebugStruct("Allocator")
      .field("blocks", std::to_string(ids.blocks))
      .field("pins", std::to_string(ids.pins))
      .field("routes", std::to_string(ids.routes))
      .field("route_labels", std::to_string(ids.route_labels))
      .field("texts", std::to_string(ids.texts))
      .field("areas", std::to_string(ids.areas))
      .field("images", std::to_string(ids.images))
      .finish();
}

}  // namespace quernel::doc
