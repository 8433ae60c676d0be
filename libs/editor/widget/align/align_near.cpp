#include "editor/widget/align/align_near.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/widget/hit/spatial.h"

namespace quernel::editor::widget {
namespace {

// Beyond this many strips a walk over the scope costs less than the queries.
constexpr std::size_t MAX_STRIPS = 32;

struct Strip {
  GuideAxis axis;
  float lo;
  float hi;
};

// The lines' positions per axis, widened by the reach (and a pixel more, so
// that no float difference the callers accept falls outside), overlapping
// ones merged.
std::vector<Strip> strips_of(std::span<const Candidate> lines, float reach) {
  std::vector<Strip> strips;
  for (const Candidate& c : lines)
    if (!std::isnan(c.pos)) strips.push_back({c.axis, c.pos - reach - 1.0f, c.pos + reach + 1.0f});
  std::sort(strips.begin(), strips.end(),
            [](const Strip& a, const Strip& b) { return a.axis != b.axis ? a.axis < b.axis : a.lo < b.lo; });
  std::vector<Strip> merged;
  for (const Strip& s : strips) {
    if (!merged.empty() && merged.back().axis == s.axis && s.lo <= merged.back().hi)
      merged.back().hi = std::fmax(merged.back().hi, s.hi);
    else
      merged.push_back(s);
  }
  return merged;
}

}  // namespace

std::vector<ShapeItem> shapes_near_lines(const ScopeView& drawing, std::span<const Candidate> lines, float reach) {
  if (drawing.spatial == nullptr || &drawing.read().doc != &drawing.document) return drawing.shapes();
  const std::vector<Strip> strips = strips_of(lines, reach);
  if (strips.size() > MAX_STRIPS) return drawing.shapes();
  constexpr float far = std::numeric_limits<float>::max();
  std::vector<shape::ShapeId> ids;
  for (const Strip& s : strips) {
    const geom::Rect box = s.axis == GuideAxis::Vertical ? geom::Rect{{s.lo, -far}, {s.hi, far}}
                                                         : geom::Rect{{-far, s.lo}, {far, s.hi}};
    for (const Entry& entry : drawing.spatial->query(box))
      if (const shape::ShapeId* id = entry.id.shape()) ids.push_back(*id);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return drawing.ranked_shape_hits(ids);
}

}  // namespace quernel::editor::widget
