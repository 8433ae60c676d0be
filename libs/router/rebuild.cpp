// The lattice rebuild: channels -> merged pieces -> crossings -> pieces cut
// at every crossing -> nodes at all piece ends -> one graph edge per piece.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "router/crossings.h"
#include "router/invariant.h"
#include "router/merge.h"
#include "router/router_ng.h"
#include "trace/trace.h"

namespace quernel::router {

namespace {

constexpr std::string_view TARGET = "quernel_router";

// Cuts every row piece at the crossings on its row and every column piece at
// the crossings on its column. A crossing always lies on a piece of both its
// row and its column.
void resegment(ChannelMap& hchannels, ChannelMap& vchannels, const std::vector<Point>& crossings) {
  // Columns: the crossings come grouped by x, rows ascending.
  for (std::size_t i = 0; i < crossings.size();) {
    const std::int32_t x = crossings[i].x.value;
    std::vector<std::int32_t> cuts;
    for (; i < crossings.size() && crossings[i].x.value == x; ++i) cuts.push_back(crossings[i].y.value);
    if (auto it = vchannels.find(x); it != vchannels.end()) it->second = cut_pieces(it->second, cuts);
  }
  // Rows: gather each row's cuts; taking the crossings in order keeps them ascending.
  std::vector<std::int32_t> rows;
  rows.reserve(hchannels.size());
  for (const auto& [y, pieces] : hchannels) rows.push_back(y);
  std::vector<std::vector<std::int32_t>> cuts(rows.size());
  for (const Point& p : crossings) {
    const auto it = std::lower_bound(rows.begin(), rows.end(), p.y.value);
    if (it != rows.end() && *it == p.y.value) cuts[static_cast<std::size_t>(it - rows.begin())].push_back(p.x.value);
  }
  std::size_t r = 0;
  for (auto& [y, pieces] : hchannels) {
    if (!cuts[r].empty()) pieces = cut_pieces(pieces, cuts[r]);
    ++r;
  }
}

// The ends of all pieces, ascending and without repeats.
std::vector<Point> piece_ends(const ChannelMap& hchannels, const ChannelMap& vchannels) {
  // Column ends come out in order already; row ends are sorted by key.
  std::vector<std::uint64_t> column_keys;
  for (const auto& [x, pieces] : vchannels) {
    for (const ChannelSpan& p : pieces) {
      for (const std::int32_t y : {p.lo, p.hi}) {
        const std::uint64_t key = order_key(point(x, y));
        if (column_keys.empty() || column_keys.back() != key) column_keys.push_back(key);
      }
    }
  }
  std::vector<std::uint64_t> row_keys;
  for (const auto& [y, pieces] : hchannels) {
    for (const ChannelSpan& p : pieces) {
      row_keys.push_back(order_key(point(p.lo, y)));
      row_keys.push_back(order_key(point(p.hi, y)));
    }
  }
  std::sort(row_keys.begin(), row_keys.end());
  std::vector<std::uint64_t> keys;
  keys.reserve(column_keys.size() + row_keys.size());
  std::merge(column_keys.begin(), column_keys.end(), row_keys.begin(), row_keys.end(),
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
  {
    trace::Span span(trace::Level::Info, TARGET, "resegment", {{"nodes", crossings.size()}});
    resegment(hchannels, vchannels, crossings);
  }
  {
    trace::Span span(trace::Level::Info, TARGET, "endpoints");
    node_set = piece_ends(hchannels, vchannels);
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
        if (!n) invariant_failed("every piece end is a lattice node");
        return *n;
      };
      for (const auto& [y, list] : hchannels) {
        for (const ChannelSpan& p : list) fresh.add_edge(node(point(p.lo, y)), node(point(p.hi, y)), p.cost);
      }
      for (const auto& [x, list] : vchannels) {
        for (const ChannelSpan& p : list) fresh.add_edge(node(point(x, p.lo)), node(point(x, p.hi)), p.cost);
      }
    }
    graph = std::move(fresh);
    node_map = std::move(map);
  }
  dirty = false;
}

}  // namespace quernel::router
