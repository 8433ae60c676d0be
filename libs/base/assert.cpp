/*
 * Writes the report of a broken invariant to stderr and then ends the process.
 */
#include "base/assert.h"

#include <cstdio>
#include <cstdlib>

namespace quernel::base {

void assertion_failed(const char* file, int line, const char* condition, std::string_view message) {
  std::fprintf(stderr, "quernel: invariant failed at %s:%d: %.*s (%s)\n", file, line,
               static_cast<int>(message.size()), message.data(), condition);
  // Flushed so that the report is out before abort.
  std::fflush(stderr);
  std::abort();
}

}  // namespace quernel::base
