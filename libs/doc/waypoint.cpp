/*
 * Renders a waypoint's diagnostic text as a debug struct holding its grid position and locked
 * flag.
 */
#include "doc/waypoint.h"

#include "base/debug_struct.h"

namespace quernel::doc {

std::string debug_text(Waypoint w) {
  return base::DebugStruct("Waypoint").field("pos", debug_text(w.pos)).field("locked", base::debug_bool(w.locked)).finish();
}

}  // namespace quernel::doc
