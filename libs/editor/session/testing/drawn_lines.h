#pragma once
// The picture a wire draws, for tests that compare wires laid by different
// paths: its edges as maximal runs on each line, so that two wires drawing
// one picture compare equal wherever their edges are split; the pictures
// of every wire a drawing holds, and a picture as text.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "editor/presentation/route.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::testing {

// (vertical, the line it lies on, from, to), overlapping and touching runs
// on one line merged, sorted.
using Stroke = std::tuple<bool, std::int64_t, std::int64_t, std::int64_t>;

inline std::vector<Stroke> drawn_lines(const presentation::RouteGeometry& g) {
  std::vector<Stroke> runs;
  for (const auto& [id, e] : g.edges) {
    const bool vertical = e.start.x == e.end.x;
    const std::int64_t line = vertical ? e.start.x : e.start.y;
    const std::int64_t a = vertical ? e.start.y : e.start.x;
    const std::int64_t b = vertical ? e.end.y : e.end.x;
    runs.emplace_back(vertical, line, std::min(a, b), std::max(a, b));
  }
  std::sort(runs.begin(), runs.end());
  std::vector<Stroke> out;
  for (const Stroke& r : runs) {
    if (!out.empty()) {
      auto& [vertical, line, lo, hi] = out.back();
      if (vertical == std::get<0>(r) && line == std::get<1>(r) && std::get<2>(r) <= hi) {
        hi = std::max(hi, std::get<3>(r));
        continue;
      }
    }
    out.push_back(r);
  }
  return out;
}

// Every wire of the scope the drawing holds geometry for, as it draws it.
inline std::map<doc::RouteId, std::vector<Stroke>> drawn_pictures(const widget::Drawing& d) {
  std::map<doc::RouteId, std::vector<Stroke>> out;
  for (const doc::RouteId id : d.scope_route_ids())
    if (const presentation::RouteGeometry* g = d.presentation.route(id)) out.emplace(id, drawn_lines(*g));
  return out;
}

inline std::string strokes_text(const std::vector<Stroke>& strokes) {
  std::string out;
  for (const auto& [vertical, line, lo, hi] : strokes)
    out += fmt::format("{}{}{}:{}-{}", out.empty() ? "" : " ", vertical ? 'x' : 'y', line, lo, hi);
  return out;
}

}  // namespace quernel::editor::testing
