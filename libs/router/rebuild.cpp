// The lattice rebuild: channels -> merged pieces -> one sweep that finds the
// crossings and makes the nodes (every piece end and crossing) and the edges
// (the pieces cut at every crossing) of the graph.

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "router/router_ng.h"
#include "trace/trace.h"

namespace quernel::router {

namespace {

constexpr std::string_view TARGET = "quernel_router";

}  // namespace

void RouterNG::update() {
  if (!dirty) return;
  trace::Span rebuild(trace::Level::Info, TARGET, "router_rebuild");
  ChannelLines rows;
  ChannelLines cols;
  {
    trace::Span span(trace::Level::Info, TARGET, "normalize",
                     {{"h", hchannels.size()}, {"v", vchannels.size()}});
    merge_lines(hchannels, rows);
    merge_lines(vchannels, cols);
    hchannels = to_channel_map(rows);
    vchannels = to_channel_map(cols);
  }
  SweepScratch scratch;
  build_graph(rows, cols, scratch);
  dirty = false;
}

void RouterNG::rebuild_merged(const ChannelLines& rows, const ChannelLines& cols, SweepScratch& scratch) {
  trace::Span rebuild(trace::Level::Info, TARGET, "router_rebuild");
  hchannels.clear();
  vchannels.clear();
  { trace::Span span(trace::Level::Info, TARGET, "normalize", {{"h", rows.line_count()}, {"v", cols.line_count()}}); }
  build_graph(rows, cols, scratch);
  // A lattice past its budget keeps no channels, as it keeps no graph: a
  // map of every line would be most of its build.
  if (!over_budget) {
    hchannels = to_channel_map(rows);
    vchannels = to_channel_map(cols);
  }
  dirty = false;
}

// One sweep does what the spans after "normalize" name; they are opened in
// their order with the counts it found.
void RouterNG::build_graph(const ChannelLines& rows, const ChannelLines& cols, SweepScratch& scratch) {
  const auto below_zero = [](const ChannelSpan& piece) { return piece.cost.raw < 0; };
  negative_costs = std::ranges::any_of(rows.pieces, below_zero) || std::ranges::any_of(cols.pieces, below_zero);
  weights_fell = false;
  SweepCounts counts;
  {
    trace::Span span(trace::Level::Info, TARGET, "intersections");
    counts = sweep_lattice(rows, cols, graph, node_map, scratch, node_budget);
  }
  over_budget = counts.over_budget;
  if (counts.over_budget && trace::enabled(trace::Level::Warn, TARGET)) {
    const std::string message =
        fmt::format("the scope's lattice would hold {} nodes, above the budget of {}; wires take their fallback legs",
                    counts.nodes, node_budget);
    trace::event(trace::Level::Warn, TARGET, message);
  }
  { trace::Span span(trace::Level::Info, TARGET, "resegment", {{"nodes", counts.crossings}}); }
  { trace::Span span(trace::Level::Info, TARGET, "endpoints"); }
  {
    trace::Span span(trace::Level::Info, TARGET, "rebuild_graph", {{"nodes", graph.node_count()}});
    { trace::Span inner(trace::Level::Info, TARGET, "add_nodes"); }
    { trace::Span inner(trace::Level::Info, TARGET, "add_edges", {{"edges", graph.edge_count()}}); }
  }
}

}  // namespace quernel::router
