#pragma once
// Lists of lattice points put in order once each: a solve gathers every
// anchor and stored corner of a sheet, many of them repeated, and hands the
// router each point once.

#include <vector>

#include "router/point.h"

namespace quernel::router {

// Sorts the points ascending (x, then y, as `Point` compares) and drops
// repeats. Points whose coordinates span few values are counted into
// buckets, a column pass after a row pass; others are compared.
void sort_once_each(std::vector<Point>& points);
// The same, keeping repeats.
void sort_points(std::vector<Point>& points);

}  // namespace quernel::router
