#pragma once
// Wire costs waiting to be laid on a router, filed under the rows and
// columns their legs run along, with the stretch each run spans. A leg's
// costs land only on the edges within its runs, so a search that reads the
// edges of a node needs only the legs laid whose runs on that node's row
// or column hold it: a router weighed with every drawn wire of a big sheet
// then lays the few its searches reach. Legs filed after the lines were
// first read (each wire a solve lays, before the next is searched) wait
// apart until they are many, so that no search files every leg again.

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "router/cost.h"
#include "router/point.h"

namespace quernel::router {

class DeferredLegs {
 public:
  // Files a leg; it waits until laid.
  void add(std::span<const Point> points, Cost cost);
  // Whether some leg waits.
  bool waiting() const { return waiting_ != 0; }
  // Forgets every leg, laid or not.
  void clear();

  // Calls lay(points, cost) once for each waiting leg with a run of
  // axis-parallel segments on row `y` whose span holds `x`, or on column
  // `x` whose span holds `y` (every leg that raises an edge at the point),
  // in the order filed, and marks it laid.
  template <class Lay>
  void lay_lines(std::int32_t x, std::int32_t y, Lay&& lay) {
    if (waiting_ == 0) return;
    if (!indexed_) index();
    lay_filed(row_key(y), x, lay);
    lay_late(row_key(y), x, lay);
    lay_filed(column_key(x), y, lay);
    lay_late(column_key(x), y, lay);
  }
  // Calls lay(points, cost) for every waiting leg, in the order added.
  template <class Lay>
  void lay_all(Lay&& lay) {
    for (std::uint32_t i = 0; i < legs_.size() && waiting_ != 0; ++i) lay_one(i, lay);
  }

 private:
  struct Leg {
    std::uint32_t first = 0;  // into `points_`
    std::uint32_t count = 0;
    Cost cost;
    bool laid = false;
  };

  static std::uint64_t row_key(std::int32_t y) { return std::uint64_t{static_cast<std::uint32_t>(y) ^ 0x80000000u}; }
  static std::uint64_t column_key(std::int32_t x) {
    return (std::uint64_t{1} << 32) | (static_cast<std::uint32_t>(x) ^ 0x80000000u);
  }
  static bool is_column(std::uint64_t key) { return (key >> 32) != 0; }
  static std::int32_t line_coordinate(std::uint64_t key) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(key) ^ 0x80000000u);
  }
  // Sorts the waiting legs' lines into `filed_`, and forgets the late ones.
  void index();

  template <class Lay>
  void lay_one(std::uint32_t i, Lay& lay) {
    Leg& leg = legs_[i];
    if (leg.laid) return;
    leg.laid = true;
    --waiting_;
    lay(std::span<const Point>(points_).subspan(leg.first, leg.count), leg.cost);
  }
  template <class Lay>
  void lay_filed(std::uint64_t key, std::int32_t along, Lay& lay) {
    const auto [from, to] = filed_range(key);
    for (std::size_t at = from; at < to && waiting_ != 0; ++at)
      if (filed_[at].lo <= along && along <= filed_[at].hi) lay_one(filed_[at].leg, lay);
  }
  // The waiting legs filed after the last index, with a run on the line
  // holding `along`, in the order filed.
  template <class Lay>
  void lay_late(std::uint64_t key, std::int32_t along, Lay& lay) {
    if (late_.empty()) return;
    for (std::uint32_t k = late_head_[late_slot(key)]; k != NO_LATE && waiting_ != 0; k = late_[k].next) {
      const Filed& run = late_[k].run;
      if (run.key == key && run.lo <= along && along <= run.hi) lay_one(run.leg, lay);
    }
  }
  // Where the legs of a line lie in `filed_`.
  std::pair<std::size_t, std::size_t> filed_range(std::uint64_t key) const;

  struct Filed {
    std::uint64_t key = 0;  // the line: row or column, then its coordinate
    std::uint32_t leg = 0;
    std::int32_t lo = 0;  // the run's span along the line
    std::int32_t hi = 0;
    friend bool operator<(const Filed& a, const Filed& b) {
      return a.key != b.key ? a.key < b.key : a.leg != b.leg ? a.leg < b.leg : a.lo < b.lo;
    }
  };
  std::vector<Point> points_;
  std::vector<Leg> legs_;
  std::vector<Filed> filed_;  // sorted by line, then leg; valid while `indexed_`
  // When the lines span few coordinates, the start in `filed_` of each
  // counted line (rows from `row_lo_`, then columns from `col_lo_`), and
  // one past the last at the end; else empty, and lines are found by
  // halving.
  std::vector<std::uint32_t> line_start_;
  std::int64_t row_lo_ = 0;  // the first row counted
  std::int64_t col_lo_ = 0;  // the first column counted
  std::size_t rows_ = 0;     // rows counted; the columns follow them
  std::vector<Filed> unsorted_;

  // Calls out(run) for each run of leg `i` along one line, in order: its
  // segments along the line joined over their span. A slanted segment or
  // one without length lays nothing and ends a run.
  template <class Out>
  void each_run(std::uint32_t i, Out&& out) const {
    const Leg& leg = legs_[i];
    Filed run{UINT64_MAX, i, 0, 0};
    for (std::uint32_t k = leg.first + 1; k < leg.first + leg.count; ++k) {
      const Point a = points_[k - 1];
      const Point b = points_[k];
      Filed step{UINT64_MAX, i, 0, 0};
      if (a.y == b.y && a.x != b.x) {
        step = {row_key(a.y.value), i, std::min(a.x.value, b.x.value), std::max(a.x.value, b.x.value)};
      } else if (a.x == b.x && a.y != b.y) {
        step = {column_key(a.x.value), i, std::min(a.y.value, b.y.value), std::max(a.y.value, b.y.value)};
      }
      if (step.key != UINT64_MAX && step.key == run.key) {
        run.lo = std::min(run.lo, step.lo);
        run.hi = std::max(run.hi, step.hi);
        continue;
      }
      if (run.key != UINT64_MAX) out(run);
      run = step;
    }
    if (run.key != UINT64_MAX) out(run);
  }

  // Legs filed after the last index, until they are many: by line in a
  // table of chains (a slot per line hashed, each chain in the order filed).
  struct Late {
    Filed run;
    std::uint32_t next = 0;  // the next in the chain, or NO_LATE
  };
  static constexpr std::uint32_t NO_LATE = UINT32_MAX;
  // Filed apart at least this many runs before the next index files them all.
  static constexpr std::size_t LATE_LEAST = 256;
  std::vector<Late> late_;
  std::vector<std::uint32_t> late_head_;  // per slot, a power of two of them
  std::vector<std::uint32_t> late_tail_;
  std::size_t late_slot(std::uint64_t key) const;
  void add_late(const Filed& run);
  void link_late(std::uint32_t k);
  void clear_late();
  static constexpr std::size_t NO_LINE = SIZE_MAX;
  // A line's place among the `lines` counted, or NO_LINE.
  std::size_t line_of(std::int64_t lines, std::uint64_t key) const;
  std::size_t waiting_ = 0;
  bool indexed_ = false;
};

}  // namespace quernel::router
