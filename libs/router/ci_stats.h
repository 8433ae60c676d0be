#pragma once
// Process-wide counters of the crossing search, shared by every router's
// rebuild. Updates are atomic additions; a dump taken while routers rebuild
// on other threads may mix their counts.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace quernel::router::ci_stats {

extern std::atomic<std::uint64_t> CALLS;          // crossing searches run
extern std::atomic<std::uint64_t> EVENTS;         // crossing events sorted
extern std::atomic<std::uint64_t> SCANS;          // vertical pieces queried
extern std::atomic<std::uint64_t> INNER_ITERS;    // active rows visited by the queries
extern std::atomic<std::uint64_t> INTERSECTIONS;  // crossing hits, a point found twice counting twice

void reset();

// The counters line, without its line break:
// "[label] collect_intersections calls=.. events=.. scans(V)=.. inner_iters=..
//  intersections=.. (waste = inner_iters/intersections = 1.0x)".
std::string line(std::string_view label);

// Writes `line(label)` and a line break to standard error.
void dump(std::string_view label);

}  // namespace quernel::router::ci_stats
