#pragma once
// Merging the spans of one channel line into disjoint pieces.

#include <cstdint>
#include <span>
#include <vector>

#include "router/channel.h"

namespace quernel::router {

// Every span boundary becomes a piece boundary; each piece carries the sum of
// the costs of the spans covering it (identical spans add up); pieces come
// out ascending, disjoint but for shared ends. A gap gives no piece, and a
// span with lo == hi gives none of its own but cuts the piece around it.
std::vector<ChannelSpan> merge_spans(std::span<const ChannelSpan> spans);

// Merges every line of the map; lines left without a piece disappear.
void merge_channel_map(ChannelMap& map);

}  // namespace quernel::router
