/*
 * Converts channels between a map and the flat arrays: `merge_lines` merges each map line into
 * `out`, and `to_channel_map` copies the arrays back.
 */
#include "router/channel_lines.h"

#include "router/merge.h"

namespace quernel::router {

void merge_lines(const ChannelMap& map, ChannelLines& out) {
  out.clear();
  for (const auto& [line, spans] : map) {
    std::vector<ChannelSpan> pieces = merge_spans(spans);
    if (pieces.empty()) continue;
    out.add_line(line);
    out.pieces.insert(out.pieces.end(), pieces.begin(), pieces.end());
  }
}

ChannelMap to_channel_map(const ChannelLines& lines) {
  ChannelMap map;
  for (std::size_t i = 0; i < lines.line_count(); ++i) {
    const std::span<const ChannelSpan> pieces = lines.pieces_of(i);
    // Coords ascend, so hinting at the map's end inserts each line there.
    map.emplace_hint(map.end(), lines.coords[i], std::vector<ChannelSpan>(pieces.begin(), pieces.end()));
  }
  return map;
}

}  // namespace quernel::router
