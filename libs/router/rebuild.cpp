// The lattice rebuild: channels -> merged pieces -> crossings -> pieces cut
// at every crossing -> nodes at all piece ends -> one graph edge per piece.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/assert.h"
#include "router/crossings.h"
#include "router/merge.h"
#include "router/router_ng.h"
#include "trace/trace.h"

namespace quernel::router {

namespace {

constexpr std::string_view TARGET = "quernel_router";

// Cuts every row piece at the crossings on its row and every column piece at
// the crossings on its column (a crossing always lies on a piece of both).
// Returns the row piece ends that are no crossing, as order keys: every
// other piece end is a column piece end.
std::vector<std::uint64_t> resegment(ChannelMap& hchannels, ChannelMap& vchannels,
                                     const std::vector<Point>& crossings) {
  // Columns: the crossings come grouped by x, rows ascending.
  std::vector<std::int32_t> cuts;
  for (std::size_t i = 0; i < crossings.size();) {
    const std::int32_t x = crossings[i].x.value;
    cuts.clear();
    for (; i < crossings.size() && crossings[i].x.value == x; ++i) cuts.push_back(crossings[i].y.value);
    if (auto it = vchannels.find(x); it != vchannels.end()) it->second = cut_pieces(it->second, cuts);
  }
  // Rows: gather each row's cuts; taking the crossings in order keeps them ascending.
  std::vector<std::int32_t> rows;
  rows.reserve(hchannels.size());
  for (const auto& [y, pieces] : hchannels) rows.push_back(y);
  std::vector<std::vector<std::int32_t>> row_cuts(rows.size());
  for (const Point& p : crossings) {
    const auto it = std::lower_bound(rows.begin(), rows.end(), p.y.value);
    if (it != rows.end() && *it == p.y.value) row_cuts[static_cast<std::size_t>(it - rows.begin())].push_back(p.x.value);
  }
  std::vector<std::uint64_t> lone_ends;
  std::size_t r = 0;
  for (auto& [y, pieces] : hchannels) {
    const std::vector<std::int32_t>& at = row_cuts[r++];
    if (!at.empty()) pieces = cut_pieces(pieces, at);
    // Both the ends and the cuts ascend: one walk tells them apart.
    std::size_t c = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      for (const std::int32_t x : {pieces[i].lo, pieces[i].hi}) {
        if (x == pieces[i].lo && i > 0 && pieces[i - 1].hi == x) continue;  // shared with the previous piece
        while (c < at.size() && at[c] < x) ++c;
        if (c == at.size() || at[c] != x) lone_ends.push_back(order_key(point(x, y)));
      }
    }
  }
  return lone_ends;
}

// The ends of all pieces, ascending and without repeats: the column ends,
// which come out in order, merged with the row ends that are no crossing.
std::vector<Point> piece_ends(const ChannelMap& vchannels, std::vector<std::uint64_t> lone_row_ends) {
  std::vector<std::uint64_t> column_keys;
  for (const auto& [x, pieces] : vchannels) {
    for (const ChannelSpan& p : pieces) {
      for (const std::int32_t y : {p.lo, p.hi}) {
        const std::uint64_t key = order_key(point(x, y));
        if (column_keys.empty() || column_keys.back() != key) column_keys.push_back(key);
      }
    }
  }
  std::sort(lone_row_ends.begin(), lone_row_ends.end());
  std::vector<std::uint64_t> keys;
  keys.reserve(column_keys.size() + lone_row_ends.size());
  std::merge(column_keys.begin(), column_keys.end(), lone_row_ends.begin(), lone_row_ends.end(),
             std::back_inserter(keys));
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<Point> ends;
  ends.reserve(keys.size());
  for (const std::uint64_t k : keys) ends.push_back(from_order_key(k));
  return ends;
}

std::size_t piece_count(const ChannelMap& map) {
  std::size_t n = 0;
  for (const auto& [line, pieces] : map) n += pieces.size();
  return n;
}

}  // namespace

void RouterNG::update() {
  if (!dirty) return;
  trace::Span rebuild(trace::Level::Info, TARGET, "router_rebuild");
  {
    trace::Span span(trace::Level::Info, TARGET, "normalize",
                     {{"h", hchannels.size()}, {"v", vchannels.size()}});
    merge_channel_map(hchannels);
    merge_channel_map(vchannels);
  }
  std::vector<Point> crossings;
  {
    trace::Span span(trace::Level::Info, TARGET, "intersections");
    crossings = collect_intersections(hchannels, vchannels);
  }
  std::vector<std::uint64_t> lone_row_ends;
  {
    trace::Span span(trace::Level::Info, TARGET, "resegment", {{"nodes", crossings.size()}});
    lone_row_ends = resegment(hchannels, vchannels, crossings);
  }
  {
    trace::Span span(trace::Level::Info, TARGET, "endpoints");
    node_set = piece_ends(vchannels, std::move(lone_row_ends));
  }
  {
    trace::Span span(trace::Level::Info, TARGET, "rebuild_graph", {{"nodes", node_set.size()}});
    LatticeGraph fresh;
    PointIndexMap map;
    {
      trace::Span inner(trace::Level::Info, TARGET, "add_nodes");
      fresh.points.reserve(node_set.size());
      fresh.slots.reserve(node_set.size());
      map.reset(node_set.size());
      for (const Point& p : node_set) map.insert(p, fresh.add_node(p));
    }
    {
      const std::size_t pieces = piece_count(hchannels) + piece_count(vchannels);
      trace::Span inner(trace::Level::Info, TARGET, "add_edges", {{"edges", pieces}});
      fresh.edges.reserve(pieces);
      const auto node = [&](Point p) {
        const std::optional<std::uint32_t> n = map.find(p);
        QUERNEL_ASSERT(n, "every piece end is a lattice node");
        return *n;
      };
      // Neighbouring pieces of a line share an end: look each end up once.
      const auto add_line = [&](const std::vector<ChannelSpan>& list, auto&& at) {
        std::uint32_t previous_hi = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
          const std::uint32_t lo = i > 0 && list[i - 1].hi == list[i].lo ? previous_hi : node(at(list[i].lo));
          previous_hi = node(at(list[i].hi));
          fresh.add_edge(lo, previous_hi, list[i].cost);
        }
      };
      for (const auto& [y, list] : hchannels) add_line(list, [y](std::int32_t x) { return point(x, y); });
      // A column's nodes stand together in the node order, rows ascending:
      // one lookup finds the first, a walk finds the rest.
      const std::vector<Point>& points = fresh.points;
      for (const auto& [x, list] : vchannels) {
        std::uint32_t at = node(point(x, list.front().lo));
        const auto walk_to = [&](std::int32_t y) {
          while (at < points.size() && points[at] < point(x, y)) ++at;
          QUERNEL_ASSERT(at < points.size() && points[at] == point(x, y), "every piece end is a lattice node");
          return at;
        };
        for (const ChannelSpan& p : list) {
          const std::uint32_t lo = walk_to(p.lo);
          fresh.add_edge(lo, walk_to(p.hi), p.cost);
        }
      }
    }
    graph = std::move(fresh);
    node_map = std::move(map);
  }
  dirty = false;
}

}  // namespace quernel::router
