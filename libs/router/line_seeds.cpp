#include "router/line_seeds.h"

#include <algorithm>
#include <limits>

#include "router/bucket_order.h"

namespace quernel::router {

namespace {

struct Filed {
  std::int32_t line;
  LineSeeds::Seed seed;
};

}  // namespace

LineSeeds LineSeeds::of(std::span<const ChannelSeed> seeds, std::span<const Point> points, bool vertical) {
  std::vector<Filed> listed;
  listed.reserve(seeds.size() + points.size());
  for (const ChannelSeed& s : seeds)
    if (s.vertical == vertical) listed.push_back(vertical ? Filed{s.x, {s.y, s.cost}} : Filed{s.y, {s.x, s.cost}});
  for (const Point p : points)
    listed.push_back(vertical ? Filed{p.x.value, {p.y.value, Cost{0}}} : Filed{p.y.value, {p.x.value, Cost{0}}});
  std::int64_t lo = std::numeric_limits<std::int64_t>::max();
  std::int64_t hi = std::numeric_limits<std::int64_t>::min();
  for (const Filed& f : listed) {
    lo = std::min<std::int64_t>(lo, f.line);
    hi = std::max<std::int64_t>(hi, f.line);
  }
  std::vector<Filed> ordered;
  if (!listed.empty() && hi - lo + 1 <= 4 * static_cast<std::int64_t>(listed.size()) + 1024) {
    std::vector<std::uint32_t> bucket_starts;
    order_by_bucket(std::span<const Filed>(listed), static_cast<std::size_t>(hi - lo + 1),
                    [&](const Filed& f) { return static_cast<std::size_t>(f.line - lo); }, bucket_starts, ordered);
  } else {
    ordered = std::move(listed);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Filed& a, const Filed& b) { return a.line < b.line; });
  }
  LineSeeds out;
  out.seeds.reserve(ordered.size());
  for (const Filed& f : ordered) {
    if (out.lines.empty() || out.lines.back() != f.line) {
      out.lines.push_back(f.line);
      out.starts.push_back(static_cast<std::uint32_t>(out.seeds.size()));
    }
    out.seeds.push_back(f.seed);
  }
  out.starts.push_back(static_cast<std::uint32_t>(out.seeds.size()));
  return out;
}

std::size_t LineSeeds::first_from(std::int64_t coord) const {
  return static_cast<std::size_t>(std::lower_bound(lines.begin(), lines.end(), coord,
                                                   [](std::int32_t line, std::int64_t c) { return line < c; }) -
                                  lines.begin());
}

std::size_t LineSeeds::find(std::int32_t coord) const {
  const std::size_t at = first_from(coord);
  return at < lines.size() && lines[at] == coord ? at : lines.size();
}

}  // namespace quernel::router
