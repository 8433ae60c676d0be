/*
 * Formats a provenance's title-block line from its revision and name.
 */
#include "store/provenance.h"

#include <fmt/format.h>

namespace quernel::store {

std::string Provenance::line() const { return fmt::format("Rev {} of {}", rev, name); }

}  // namespace quernel::store
