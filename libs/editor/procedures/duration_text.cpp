#include "editor/procedures/duration_text.h"

#include <cstdint>

#include <fmt/format.h>

namespace quernel::editor::procedures {

std::string duration_text(std::chrono::nanoseconds d) {
  const std::int64_t ns = d.count();
  if (ns < 0) return fmt::format("{}ns", ns);
  struct Unit {
    std::int64_t ns;
    const char* name;
  };
  static constexpr Unit units[] = {{1'000'000'000, "s"}, {1'000'000, "ms"}, {1'000, "\u00b5s"}};
  for (const Unit& u : units) {
    if (ns < u.ns) continue;
    // Thousandths of the unit, cut.
    const std::int64_t milli = ns / (u.ns / 1000);
    return fmt::format("{}.{:03}{}", milli / 1000, milli % 1000, u.name);
  }
  return fmt::format("{}ns", ns);
}

}  // namespace quernel::editor::procedures
