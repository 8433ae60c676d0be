#pragma once
// The merged channels of one axis in flat arrays, as the rebuild's sweep
// reads them: the lines in ascending order, each with its pieces, ascending
// and disjoint but for shared ends.

#include <cstdint>
#include <span>
#include <vector>

#include "router/channel.h"
#include "router/line_lookup.h"

namespace quernel::router {

struct ChannelLines {
  std::vector<std::int32_t> coords;   // the lines, ascending
  std::vector<std::uint32_t> starts;  // per line, where its pieces begin
  std::vector<ChannelSpan> pieces;

  void clear() {
    coords.clear();
    starts.clear();
    pieces.clear();
  }
  std::size_t line_count() const { return coords.size(); }
  // The line at `coord`, or line_count() when there is none.
  std::size_t find(std::int32_t coord) const { return find_line(coords, coord); }
  // Opens a line above every line so far; its pieces are pushed after it.
  void add_line(std::int32_t coord) {
    coords.push_back(coord);
    starts.push_back(static_cast<std::uint32_t>(pieces.size()));
  }
  std::span<const ChannelSpan> pieces_of(std::size_t line) const {
    const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : pieces.size();
    return {pieces.data() + starts[line], end - starts[line]};
  }
};

// Merges every line of the map (see `merge_spans`); lines left without a
// piece are dropped.
void merge_lines(const ChannelMap& map, ChannelLines& out);

// The lines as a map from line to pieces.
ChannelMap to_channel_map(const ChannelLines& lines);

}  // namespace quernel::router
