#include "editor/procedures/duration_text.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>

namespace quernel::editor::procedures {
namespace {

struct Unit {
  std::int64_t ns;
  std::string_view name;
};

// Largest first, as the printer tries them.
constexpr Unit UNITS[] = {{1'000'000'000, "s"}, {1'000'000, "ms"}, {1'000, "\u00b5s"}};

}  // namespace

std::string duration_text(std::chrono::nanoseconds d) {
  const std::int64_t ns = d.count();
  if (ns < 0) return fmt::format("{}ns", ns);
  for (const Unit& u : UNITS) {
    if (ns < u.ns) continue;
    // Thousandths of the unit, cut.
    const std::int64_t milli = ns / (u.ns / 1000);
    return fmt::format("{}.{:03}{}", milli / 1000, milli % 1000, u.name);
  }
  return fmt::format("{}ns", ns);
}

std::optional<ReadDuration> read_duration_text(std::string_view text) {
  constexpr std::int64_t TOP = std::numeric_limits<std::int64_t>::max();
  // Whole part and up to nine decimals, as nanoseconds of the unit read
  // after them; an overflow refuses.
  std::size_t at = 0;
  std::int64_t whole = 0;
  const auto digit = [&] { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  if (!digit()) return std::nullopt;
  for (; digit(); ++at) {
    if (whole > (TOP - 9) / 10) return std::nullopt;
    whole = whole * 10 + (text[at] - '0');
  }
  std::int64_t fraction = 0;
  std::int64_t scale = 1;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!digit()) return std::nullopt;
    for (; digit(); ++at) {
      if (scale == 1'000'000'000) return std::nullopt;
      fraction = fraction * 10 + (text[at] - '0');
      scale *= 10;
    }
  }
  const std::string_view tail = text.substr(at);
  if (tail.starts_with("ns")) {
    if (scale != 1) return std::nullopt;
    return ReadDuration{std::chrono::nanoseconds(whole), tail.substr(2)};
  }
  for (const Unit& u : UNITS) {
    if (!tail.starts_with(u.name)) continue;
    if (whole > TOP / u.ns) return std::nullopt;
    // fraction < scale, so the decimals stay below one unit (digits past
    // a nanosecond cut).
    const std::int64_t part = u.ns >= scale ? fraction * (u.ns / scale) : fraction / (scale / u.ns);
    if (whole * u.ns > TOP - part) return std::nullopt;
    return ReadDuration{std::chrono::nanoseconds(whole * u.ns + part), tail.substr(u.name.size())};
  }
  return std::nullopt;
}

}  // namespace quernel::editor::procedures
