#pragma once
// The working memory of a router build, kept by each thread (and by a router
// rebuilt in place on a thread that has none) so that each build after the
// first allocates next to nothing.

#include "router/batch_seeding.h"
#include "router/channel_lines.h"
#include "router/lattice_sweep.h"

namespace quernel::router {

struct BuildScratch {
  LineGaps row_gaps;
  LineGaps col_gaps;
  ChannelLines rows;
  ChannelLines cols;
  SweepScratch sweep;
};

}  // namespace quernel::router
