#pragma once
// Seeding every channel of a builder at once, with the result of seeding
// them one by one (`seed_vert_channel`, `seed_horiz_channel`) and merging
// each line.
//
// Each line's blocks are gathered once, when its first seed comes: their
// ranges along the line, joined where they overlap, are the stretches the
// line is stopped in, and the gaps between them are the only channels the
// line can hold. A seed inside a stretch is refused; a seed in a gap grows
// the channel spanning that gap, so the seeds of one gap merely add up the
// gap's cost, and the gaps used are the line's merged pieces.

#include <cstdint>
#include <span>
#include <vector>

#include "router/axis_index.h"
#include "router/block.h"
#include "router/channel.h"
#include "router/channel_lines.h"
#include "router/point.h"

namespace quernel::router {

// The gaps of the lines of one axis, filled seed by seed.
class LineGaps {
 public:
  // Rows (`horizontal`) stop one cell outside a block's columns; columns stop
  // on a block's edge rows.
  void reset(bool horizontal);

  // What stops a window's lines besides the blocks: those of the blocks
  // that `gone` marks (by place; an empty list marks none) do not, those of
  // `more` (indexed by `more_index`, when given) do.
  struct Besides {
    std::span<const Block> more;
    const IntervalIndex* more_index = nullptr;
    std::span<const std::uint8_t> gone;
  };

  // A seed on `line` at `along` (x on a row, y on a column), its line
  // stopped by the blocks and, when given, as `besides` says. (Handed by
  // pointer: a build seeds every channel through here, and one pointer,
  // null for a build, costs each call less than the five values it holds.)
  void seed(std::span<const Block> blocks, const IntervalIndex& index, std::int32_t line, std::int32_t along,
            Cost cost, const Besides* besides = nullptr);

  // Starts reading the slot a later seed on `line` looks up: seeds on many
  // lines (the corners of a long wire) otherwise wait on memory one by one.
  void prefetch(std::int32_t line) const;

  // The lines that hold a channel, ascending, each with its used gaps.
  void collect(ChannelLines& out);

 private:
  struct Line {
    std::int32_t coord;
    std::uint32_t first_stop;  // into stops_
    std::uint32_t stop_count;
    std::uint32_t first_gap;  // into gaps_: stop_count + 1 gaps
    std::uint32_t last_gap = 0;  // the gap of the line's last seed: the next is often the same or the one after
  };
  struct Stretch {
    std::int64_t lo;  // closed range along the line, in 64 bits: a row's is widened by one cell
    std::int64_t hi;
  };
  struct Gap {
    Cost cost;
    bool used = false;
  };

  std::uint32_t line_of(std::span<const Block> blocks, const IntervalIndex& index, std::int32_t coord,
                        const Besides* besides);
  // A line not met before, entered at the free slot `s`.
  std::uint32_t added_line(std::span<const Block> blocks, const IntervalIndex& index, std::int32_t coord,
                           std::size_t s, const Besides* besides);

  bool horizontal_ = false;
  std::vector<Line> lines_;
  std::vector<Stretch> stops_;
  std::vector<Gap> gaps_;
  // Open addressing from a line's coordinate to its index in lines_, both
  // in one slot so that a probe reads one cache line.
  struct Slot {
    std::int32_t coord;
    std::uint32_t line;
  };
  std::vector<Slot> slots_;
  std::uint32_t last_ = UINT32_MAX;  // the line of the last seed
  std::vector<Stretch> gathered_;    // scratch
  std::vector<std::uint32_t> order_;  // scratch
};

// Seeds every seed in order, then for every point a horizontal and a
// vertical zero-cost seed, and collects the merged rows and columns.
void seed_all(std::span<const Block> blocks, const BlockAxisIndex& index, std::span<const ChannelSeed> seeds,
              std::span<const Point> points, LineGaps& row_gaps, LineGaps& col_gaps, ChannelLines& rows,
              ChannelLines& cols);

}  // namespace quernel::router
