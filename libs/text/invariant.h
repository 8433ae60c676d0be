#pragma once
// Stops the process on a broken invariant of the engine itself (never on
// outside input), in every build type.

#include <cstdio>
#include <cstdlib>

namespace quernel::text {

[[noreturn]] inline void invariant_failed(const char* message) {
  std::fprintf(stderr, "quernel: %s\n", message);
  std::abort();
}

}  // namespace quernel::text
