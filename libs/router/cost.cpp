/*
 * Holds the float path that `weighted_cells` falls back to for large products, and the debug text
 * for a cost.
 */
#include "router/cost.h"

#include <fmt/format.h>

#include "base/numeric.h"

namespace quernel::router {

Cost weighted_cells_in_floats(Cost weight, std::int64_t cells) {
  // Doubles beyond the int64 range saturate to its ends, e.g. a weight of 2^40 times 2^30 cells
  // gives INT64_MAX.
  return Cost{base::saturating_cast<std::int64_t>(static_cast<double>(weight.raw) * static_cast<double>(cells))};
}

std::string debug_text(Cost c) { return fmt::format("Cost({})", c.raw); }

}  // namespace quernel::router
