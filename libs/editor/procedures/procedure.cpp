/*
 * A Stop displays as its message, unchanged.
 */
#include "editor/procedures/procedure.h"

namespace quernel::editor::procedures {

std::string display_text(const Stop& stop) { return stop.message; }

}  // namespace quernel::editor::procedures
