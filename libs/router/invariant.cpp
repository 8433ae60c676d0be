/*
 * Prints a failed router invariant's message to standard error, then aborts the process.
 */
#include "router/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace quernel::router {

void invariant_failed(std::string_view message) {
  std::fprintf(stderr, "router invariant failed: %.*s\n", static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace quernel::router
