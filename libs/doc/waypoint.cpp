#include "doc/waypoint.h"

#include "doc/debug_struct.h"

namespace quernel::doc {

std::string debug_text(Waypoint w) {
  return DebugStruct("Waypoint").field("pos", debug_text(w.pos)).field("locked", debug_bool(w.locked)).finish();
}

}  // namespace quernel::doc
