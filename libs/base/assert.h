#pragma once
// Stops on a broken invariant of the engine itself, never on outside input:
// documents, clipboard text and pictures are refused with typed errors.
//
//   QUERNEL_ASSERT(cond, "format {}", args...)        on in every build type
//   QUERNEL_DEBUG_ASSERT(cond, "format {}", args...)  costly checks, debug builds only
//
// A failure writes "quernel: invariant failed at <file>:<line>: <message>
// (<cond>)" to stderr and aborts. The message is formatted with {fmt} only
// when the condition fails.

#include <string_view>

#include <fmt/format.h>

namespace quernel::base {

[[noreturn]] void assertion_failed(const char* file, int line, const char* condition, std::string_view message);

}  // namespace quernel::base

#define QUERNEL_ASSERT(cond, ...)                                                                  \
  do {                                                                                             \
    if (!(cond)) [[unlikely]]                                                                      \
      ::quernel::base::assertion_failed(__FILE__, __LINE__, #cond, ::fmt::format(__VA_ARGS__));    \
  } while (false)

#ifdef NDEBUG
// Not evaluated; the operand still compiles, so the check cannot rot.
#define QUERNEL_DEBUG_ASSERT(cond, ...) static_cast<void>(sizeof(!(cond)))
#else
#define QUERNEL_DEBUG_ASSERT(cond, ...) QUERNEL_ASSERT(cond, __VA_ARGS__)
#endif
