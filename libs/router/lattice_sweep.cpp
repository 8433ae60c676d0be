#include "router/lattice_sweep.h"

#include <algorithm>
#include <limits>
#include <span>

#include "base/assert.h"
#include "base/huge_pages.h"
#include "base/map_now.h"
#include "router/bucket_order.h"
#include "router/channel.h"
#include "router/ci_stats.h"

namespace quernel::router {

namespace {

constexpr std::uint32_t NO_ROW = UINT32_MAX;

// A row piece end as a sort key: the column, then the row, then whether it
// closes.
std::uint64_t event_key(std::int32_t x, std::uint32_t row, bool closes) {
  return (std::uint64_t{static_cast<std::uint32_t>(x) ^ 0x80000000u} << 32) | (std::uint64_t{row} << 1) |
         (closes ? 1u : 0u);
}
std::int32_t event_x(std::uint64_t key) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32) ^ 0x80000000u); }
std::uint32_t event_row(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFFFFFFFFu) >> 1; }
bool event_closes(std::uint64_t key) { return (key & 1u) != 0; }

// With every node known, makes the nodes' records in order, and the edges
// with them: each column piece joins the nodes along it, and each row joins
// a node to the last one it passed within the same piece. Records are
// written once, in order; a row's edge also writes into the node it last
// passed, a column or so back.
void join_nodes(const ChannelLines& rows, const ChannelLines& cols, LatticeGraph& graph, SweepScratch& s) {
  const std::vector<Point>& points = graph.points;
  graph.nodes.clear();
  // With room to spare: a lattice rebuilt in place a few nodes larger,
  // edit after edit, is not moved every time.
  if (graph.nodes.capacity() < points.size()) {
    graph.nodes.reserve(points.size() + points.size() / 8);
    // Every node is written at once, right below: in huge pages, a big
    // lattice faults in a few hundred times rather than once per 4 KB.
    base::ask_huge_pages(graph.nodes.data(), graph.nodes.capacity() * sizeof(LatticeNode));
    base::map_now(graph.nodes, points.size());
  }
  const std::size_t row_count = rows.line_count();
  s.piece.assign(rows.starts.begin(), rows.starts.end());
  s.last.assign(row_count, NO_NODE);
  std::size_t c = 0;                          // the column line at or after the node's x
  std::span<const ChannelSpan> column_pieces;  // the pieces of the node's column, from the one it may lie in
  for (std::uint32_t node = 0; node < points.size(); ++node) {
    graph.nodes.emplace_back();
    const Point here = points[node];
    if (node == 0 || points[node - 1].x != here.x) {
      while (c < cols.line_count() && cols.coords[c] < here.x.value) ++c;
      column_pieces = c < cols.line_count() && cols.coords[c] == here.x.value ? cols.pieces_of(c) : std::span<const ChannelSpan>{};
    } else {
      // Joined to the node above when a piece runs from it to here.
      const std::int32_t above = points[node - 1].y.value;
      QUERNEL_DEBUG_ASSERT(column_pieces.empty() || column_pieces.front().hi >= above, "the column's nodes follow its pieces");
      while (!column_pieces.empty() && column_pieces.front().hi <= above) column_pieces = column_pieces.subspan(1);
      if (!column_pieces.empty() && column_pieces.front().lo <= above) {
        const auto cells = static_cast<std::uint32_t>(std::int64_t{here.y.value} - above);
        graph.join(node - 1, node, Direction::Down, cells, column_pieces.front().cost);
      }
    }
    const std::uint32_t r = s.row_of[node];
    if (r == NO_ROW) continue;
    const std::int32_t x = here.x.value;
    std::uint32_t& at = s.piece[r];
    QUERNEL_DEBUG_ASSERT(at < rows.pieces.size() && rows.pieces[at].lo <= x && x <= rows.pieces[at].hi,
                         "a row's node lies on the piece it is in");
    const ChannelSpan& p = rows.pieces[at];
    if (p.lo < x) {
      const std::uint32_t last = s.last[r];
      graph.join(last, node, Direction::Right, static_cast<std::uint32_t>(std::int64_t{x} - points[last].x.value), p.cost);
    }
    if (x < p.hi) {
      s.last[r] = node;
    } else if (++at < (r + 1 < row_count ? rows.starts[r + 1] : rows.pieces.size()) && rows.pieces[at].lo == x) {
      s.last[r] = node;  // the next piece starts where this one ends
    }
  }
  // Every piece end is a node: each row has passed all its pieces.
  for (std::size_t r = 0; r < row_count; ++r) {
    QUERNEL_ASSERT(s.piece[r] == (r + 1 < row_count ? rows.starts[r + 1] : rows.pieces.size()),
                   "every piece end of row {} is a lattice node", rows.coords[r]);
  }
}

// The row piece ends by column, then row. Taken row by row, each row's
// ascending, they are counted into their columns when the columns span
// few coordinates: a column's ends then stand by row, and a row's two ends
// at one column (a piece closing where the next opens, or a piece without
// length) stand in either order, which the sweep takes alike. Pieces that
// no block stops end at the far limits of a line, which are counted into
// buckets of their own before and after the others. Else sorted. Either
// way the ends are written straight into place, with no list of them
// beside (a wire of a million corners has two million).
void order_events(const ChannelLines& rows, SweepScratch& s) {
  s.events.clear();
  const auto far = [](std::int32_t x) { return x == CHANNEL_LOW || x == CHANNEL_HIGH; };
  const auto each_end = [&](auto&& take) {
    for (std::uint32_t r = 0; r < rows.line_count(); ++r) {
      for (const ChannelSpan& p : rows.pieces_of(r)) {
        take(event_key(p.lo, r, false));
        take(event_key(p.hi, r, true));
      }
    }
  };
  std::int64_t lo = std::numeric_limits<std::int64_t>::max();
  std::int64_t hi = std::numeric_limits<std::int64_t>::min();
  for (const ChannelSpan& p : rows.pieces) {
    for (const std::int32_t x : {p.lo, p.hi}) {
      if (far(x)) continue;
      lo = std::min<std::int64_t>(lo, x);
      hi = std::max<std::int64_t>(hi, x);
    }
  }
  const std::size_t count = 2 * rows.pieces.size();
  if (count == 0) return;
  if (!few_enough_buckets(lo, hi, count)) {
    s.events.reserve(count);
    each_end([&](std::uint64_t key) { s.events.push_back(key); });
    std::sort(s.events.begin(), s.events.end());
    return;
  }
  // Two buckets for the far limits below the counted columns, two above:
  // only they lie outside, and CHANNEL_LOW comes before CHANNEL_HIGH.
  const auto span = static_cast<std::size_t>(hi - lo + 1);
  const auto bucket = [&](std::uint64_t key) -> std::size_t {
    const std::int64_t x = event_x(key);
    const std::size_t high = x == CHANNEL_HIGH ? 1 : 0;
    if (x < lo) return high;
    if (x > hi) return span + 2 + high;
    return static_cast<std::size_t>(x - lo) + 2;
  };
  std::vector<std::uint32_t>& next = s.column_start;
  next.assign(span + 5, 0);
  each_end([&](std::uint64_t key) { ++next[bucket(key) + 1]; });
  for (std::size_t b = 1; b < next.size(); ++b) next[b] += next[b - 1];
  s.events.resize(count);
  each_end([&](std::uint64_t key) { s.events[next[bucket(key)]++] = key; });
}

// The counts of the sweep below, with the events ordered already. Per
// column, the nodes are the open rows within its pieces (the crossings),
// the piece ends on no open row, and the rows with a piece end there that
// lie outside every piece: every such row is open, since openings count in
// before the queries and closings out after them.
LatticeTally tally_ordered(const ChannelLines& rows, const ChannelLines& cols, SweepScratch& s) {
  const std::size_t row_count = rows.line_count();
  s.open.assign(row_count, 0);
  s.counted.reset(row_count);
  const auto rows_within = [&](std::int32_t lo, std::int32_t hi) {
    const auto first = std::lower_bound(rows.coords.begin(), rows.coords.end(), lo) - rows.coords.begin();
    const auto end = std::upper_bound(rows.coords.begin(), rows.coords.end(), hi) - rows.coords.begin();
    return s.counted.count(static_cast<std::size_t>(first), static_cast<std::size_t>(end));
  };
  const auto open_row_at = [&](std::int32_t y) {
    const std::size_t r = rows.find(y);
    return r < row_count && s.open[r] > 0;
  };

  LatticeTally t;
  std::size_t e = 0;
  std::size_t c = 0;
  while (e < s.events.size() || c < cols.line_count()) {
    const std::int32_t x = std::min(e < s.events.size() ? event_x(s.events[e]) : std::numeric_limits<std::int32_t>::max(),
                                    c < cols.line_count() ? cols.coords[c] : std::numeric_limits<std::int32_t>::max());
    std::size_t f = e;
    for (; f < s.events.size() && event_x(s.events[f]) == x; ++f) {
      const std::uint32_t r = event_row(s.events[f]);
      if (!event_closes(s.events[f]) && s.open[r]++ == 0) s.counted.add(r, 1);
    }
    s.joined.clear();
    const bool has_column = c < cols.line_count() && cols.coords[c] == x;
    if (has_column) {
      std::int32_t last_end = 0;
      bool any_end = false;
      for (const ChannelSpan& p : cols.pieces_of(c)) {
        ++t.scans;
        t.hits += rows_within(p.lo, p.hi);
        if (!s.joined.empty() && p.lo <= s.joined.back().hi) {
          s.joined.back().hi = std::max(s.joined.back().hi, p.hi);
        } else {
          s.joined.push_back(p);
        }
        for (const std::int32_t y : {p.lo, p.hi}) {
          if (any_end && y == last_end) continue;
          if (!open_row_at(y)) ++t.nodes;
          last_end = y;
          any_end = true;
        }
      }
      for (const ChannelSpan& j : s.joined) {
        const std::uint64_t crossings = rows_within(j.lo, j.hi);
        t.crossings += crossings;
        t.nodes += crossings;
      }
    }
    // Rows with a piece end here, each once (a row's events stand together),
    // in ascending y as the joined pieces are.
    std::size_t j = 0;
    for (std::size_t g = e; g < f; ++g) {
      const std::uint32_t r = event_row(s.events[g]);
      if (g > e && event_row(s.events[g - 1]) == r) continue;
      const std::int32_t y = rows.coords[r];
      while (j < s.joined.size() && s.joined[j].hi < y) ++j;
      if (j == s.joined.size() || y < s.joined[j].lo) ++t.nodes;
    }
    for (std::size_t g = e; g < f; ++g) {
      const std::uint32_t r = event_row(s.events[g]);
      if (event_closes(s.events[g]) && --s.open[r] == 0) s.counted.add(r, -1);
    }
    e = f;
    if (has_column) ++c;
  }
  return t;
}

// The most nodes the lattice may hold: at most one crossing per row and
// column, and every other node a piece end.
std::uint64_t node_bound(const ChannelLines& rows, const ChannelLines& cols) {
  const std::uint64_t crossings = std::uint64_t{rows.line_count()} * std::uint64_t{cols.line_count()};
  const std::uint64_t ends = 2 * (std::uint64_t{rows.pieces.size()} + std::uint64_t{cols.pieces.size()});
  return crossings + ends;
}

// Whether the lattice may hold more than `budget` nodes.
bool may_pass(const ChannelLines& rows, const ChannelLines& cols, std::size_t budget) {
  return node_bound(rows, cols) > budget;
}

void add_stats(std::size_t events, std::uint64_t scans, std::uint64_t hits) {
  ci_stats::CALLS.fetch_add(1, std::memory_order_relaxed);
  ci_stats::EVENTS.fetch_add(events, std::memory_order_relaxed);
  ci_stats::SCANS.fetch_add(scans, std::memory_order_relaxed);
  ci_stats::INNER_ITERS.fetch_add(hits, std::memory_order_relaxed);
  ci_stats::INTERSECTIONS.fetch_add(hits, std::memory_order_relaxed);
}

}  // namespace

LatticeTally tally_lattice(const ChannelLines& rows, const ChannelLines& cols, SweepScratch& s) {
  order_events(rows, s);
  return tally_ordered(rows, cols, s);
}

SweepCounts sweep_lattice(const ChannelLines& rows, const ChannelLines& cols, LatticeGraph& graph, NodeLookup& lookup,
                          SweepScratch& s, std::size_t node_budget) {
  graph.clear();
  lookup.clear();
  const std::size_t row_count = rows.line_count();
  order_events(rows, s);
  const std::size_t events = s.events.size() + cols.pieces.size();
  // Counted first when it may be too big to build: building it up to the
  // budget would only be thrown away.
  std::size_t most_nodes = node_budget;
  if (may_pass(rows, cols, node_budget)) {
    const LatticeTally t = tally_ordered(rows, cols, s);
    if (t.nodes > node_budget) {
      add_stats(events, t.scans, t.hits);
      graph = LatticeGraph{};
      lookup = NodeLookup{};
      s.row_of = {};
      return SweepCounts{.crossings = t.crossings, .nodes = t.nodes, .over_budget = true};
    }
    most_nodes = t.nodes;
  } else {
    most_nodes = std::min(most_nodes, node_bound(rows, cols));
  }
  // Room for every node at once: a big lattice is not moved as it grows,
  // and pages past the nodes it holds are never touched.
  if (graph.points.capacity() < most_nodes) {
    graph.points.reserve(most_nodes);
    base::ask_huge_pages(graph.points.data(), most_nodes * sizeof(Point));
  }
  s.row_of.reserve(most_nodes);

  s.open.assign(row_count, 0);
  s.active.reset(row_count);
  s.row_of.clear();

  SweepCounts counts;
  std::uint64_t scans = 0;
  std::uint64_t hits = 0;
  std::size_t e = 0;
  std::size_t c = 0;
  while (e < s.events.size() || c < cols.line_count()) {
    const std::int32_t x = std::min(e < s.events.size() ? event_x(s.events[e]) : std::numeric_limits<std::int32_t>::max(),
                                    c < cols.line_count() ? cols.coords[c] : std::numeric_limits<std::int32_t>::max());
    // Rows with a piece end here; openings count in before the queries.
    s.ends.clear();
    std::size_t f = e;
    for (; f < s.events.size() && event_x(s.events[f]) == x; ++f) {
      const std::uint32_t r = event_row(s.events[f]);
      if (s.ends.empty() || s.ends.back().row != r) s.ends.push_back({rows.coords[r], r, false});
      if (!event_closes(s.events[f]) && s.open[r]++ == 0) s.active.insert(r);
    }
    // The column's pieces: their ends and every open row across them.
    s.walk.clear();
    const bool has_column = c < cols.line_count() && cols.coords[c] == x;
    if (has_column) {
      for (const ChannelSpan& p : cols.pieces_of(c)) {
        ++scans;
        if (s.walk.empty() || s.walk.back().y != p.lo) s.walk.push_back({p.lo, NO_ROW, false});
        const auto first = std::lower_bound(rows.coords.begin(), rows.coords.end(), p.lo) - rows.coords.begin();
        for (std::size_t r = s.active.next(static_cast<std::size_t>(first)); r != BitTree::NONE && rows.coords[r] <= p.hi;
             r = s.active.next(r + 1)) {
          ++hits;
          const auto row = static_cast<std::uint32_t>(r);
          if (s.walk.back().y == rows.coords[r]) {
            s.walk.back().row = row;
            s.walk.back().crossing = true;
          } else {
            s.walk.push_back({rows.coords[r], row, true});
          }
        }
        if (s.walk.back().y != p.hi) s.walk.push_back({p.hi, NO_ROW, false});
      }
    }
    // The column's nodes in ascending y.
    s.column.clear();
    for (std::size_t i = 0, j = 0; i < s.ends.size() || j < s.walk.size();) {
      if (j == s.walk.size() || (i < s.ends.size() && s.ends[i].y < s.walk[j].y)) {
        s.column.push_back(s.ends[i++]);
      } else if (i == s.ends.size() || s.walk[j].y < s.ends[i].y) {
        s.column.push_back(s.walk[j++]);
      } else {
        s.column.push_back({s.walk[j].y, s.ends[i].row, s.walk[j].crossing});
        ++i;
        ++j;
      }
    }
    counts.nodes += s.column.size();
    lookup.begin_column(x, static_cast<std::uint32_t>(graph.points.size()));
    for (const SweepScratch::ColumnNode& n : s.column) {
      graph.points.push_back(point(x, n.y));
      s.row_of.push_back(n.row);
      if (n.crossing) ++counts.crossings;
    }
    // Closings count out after the queries.
    for (std::size_t g = e; g < f; ++g) {
      const std::uint32_t r = event_row(s.events[g]);
      if (event_closes(s.events[g]) && --s.open[r] == 0) s.active.erase(r);
    }
    e = f;
    if (has_column) ++c;
  }
  QUERNEL_ASSERT(counts.nodes <= node_budget, "a lattice counted within its budget builds within it");
  lookup.finish(static_cast<std::uint32_t>(graph.points.size()));
  join_nodes(rows, cols, graph, s);
  add_stats(events, scans, hits);
  return counts;
}

}  // namespace quernel::router
