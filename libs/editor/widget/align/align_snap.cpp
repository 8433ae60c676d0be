#include "editor/widget/align/align_snap.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "editor/widget/align/align_candidates.h"
#include "editor/widget/align/align_index.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;

// The best correction of one axis so far.
struct Correction {
  std::optional<float> d;

  // Takes d when it is in reach and strictly nearer than the best; a NaN
  // distance is never in reach.
  void offer(float candidate) {
    if (!(std::fabs(candidate) <= SNAP_DISTANCE)) return;
    if (!d || std::fabs(candidate) < std::fabs(*d)) d = candidate;
  }
  float applied_to(float v) const { return d ? v + *d : v; }
};

}  // namespace

geom::Vec2 snap_drag_offset(const ScopeView& drawing, std::span<const ShapeId> dragged, geom::Vec2 offset) {
  const std::vector<Candidate> moving = moving_candidates(drawing, dragged, offset);
  if (moving.empty()) return offset;
  const std::vector<Candidate> still = still_candidates_near(drawing, dragged, moving, SNAP_DISTANCE);
  const LineIndex index(still, moving.size());
  Correction x;
  Correction y;
  for (const Candidate& m : moving) {
    // The nearest still line of this moving one, the earlier winning a tie;
    // offered after the earlier moving lines' own, so that the first pair
    // found wins across them too.
    std::optional<std::size_t> best;
    float best_d = 0.0f;
    index.near(m, SNAP_DISTANCE + 1.0, [&](std::size_t i) {
      const float d = still[i].pos - m.pos;
      if (!(std::fabs(d) <= SNAP_DISTANCE)) return;
      if (!best || std::fabs(d) < std::fabs(best_d) || (std::fabs(d) == std::fabs(best_d) && i < *best)) {
        best = i;
        best_d = d;
      }
    });
    if (best) (m.axis == GuideAxis::Vertical ? x : y).offer(best_d);
  }
  return {x.applied_to(offset.x), y.applied_to(offset.y)};
}

geom::Pos2 snap_resize_corner(const ScopeView& drawing, ShapeId resized, geom::Pos2 corner) {
  const Candidate corner_lines[] = {{corner.x, corner.y, corner.y, CandidateKind::Edge, GuideAxis::Vertical},
                                    {corner.y, corner.x, corner.x, CandidateKind::Edge, GuideAxis::Horizontal}};
  Correction x;
  Correction y;
  for (const Candidate& s :
       still_candidates_near(drawing, std::span<const ShapeId>(&resized, 1), corner_lines, SNAP_DISTANCE)) {
    if (s.kind != CandidateKind::Edge) continue;
    if (s.axis == GuideAxis::Vertical)
      x.offer(s.pos - corner.x);
    else
      y.offer(s.pos - corner.y);
  }
  return {x.applied_to(corner.x), y.applied_to(corner.y)};
}

}  // namespace quernel::editor::widget
