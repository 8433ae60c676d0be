#include "editor/widget/wires/auto_route_labels.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "editor/testing/fixture.h"
#include "editor/testing/print.h"
#include "editor/widget/wires/materialize_direct.h"
#include "router/testing/printing.h"

namespace quernel::editor::widget {
namespace {

using doc::GridPoint;
using doc::RouteLabelId;
using geom::Pos2;
using presentation::RouteGeometry;
using router::point;

constexpr std::int64_t FRAC = 16777216;  // 2^24 per pixel

RouteGeometry wire(std::vector<GridPoint> cells) { return RouteGeometry::through(cells); }

std::vector<RouteLabelId> ids_of(const std::vector<RouteLabelEntry>& labels) {
  std::vector<RouteLabelId> ids;
  for (const RouteLabelEntry& l : labels) ids.push_back(l.id);
  return ids;
}

TEST(RouteLabels, AscendingByIdWithTheirRecords) {
  const doc::Document both = testing::DocBuilder()
                                 .block(1, 0, testing::cells(0, 0, 4, 4))
                                 .pin(1, 1, {})
                                 .pin(2, 1, {})
                                 .route(1, 0, 1, 2)
                                 .route(2, 0, 1, 2)
                                 .label(9, 1, 90)
                                 .label(4, 1, 40)
                                 .label(6, 2, 60)
                                 .label(7, 1, 70)
                                 .build();
  doc::DocIndex index;
  const doc::DocView view = index.view(both);
  const std::vector<RouteLabelEntry> labels = route_labels(view, doc::RouteId{1});
  EXPECT_EQ(ids_of(labels), (std::vector<RouteLabelId>{RouteLabelId{4}, RouteLabelId{7}, RouteLabelId{9}}));
  for (const RouteLabelEntry& l : labels) EXPECT_EQ(l.label, both.route_label(l.id));
  EXPECT_TRUE(route_labels(view, doc::RouteId{3}).empty());  // no such route

  // An index that files a label the document does not hold: it is skipped.
  const doc::Document fewer = testing::DocBuilder()
                                  .block(1, 0, testing::cells(0, 0, 4, 4))
                                  .pin(1, 1, {})
                                  .pin(2, 1, {})
                                  .route(1, 0, 1, 2)
                                  .label(4, 1, 40)
                                  .label(9, 1, 90)
                                  .build();
  const doc::DocView stale{fewer, index};
  EXPECT_EQ(ids_of(route_labels(stale, doc::RouteId{1})), (std::vector<RouteLabelId>{RouteLabelId{4}, RouteLabelId{9}}));
}

TEST(LabelArcLength, DistanceAlongTheWireOfItsNearestPoint) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    RouteGeometry geometry;
    Pos2 p;
    double px;
  } cases[] = {
      {"on a vertical edge", wire({{0, 0}, {0, 10}}), {0, 75}, 75},
      {"beside a moved vertical edge", wire({{3, 0}, {3, 10}}), {0, 75}, 75},
      {"above a moved horizontal edge", wire({{0, 3}, {10, 3}}), {75, 0}, 75},
      {"past the end", wire({{0, 0}, {10, 0}}), {400, 0}, 150},
      // Equally near the top and the bottom of a U: the earlier edge wins.
      {"a tie", wire({{0, 0}, {10, 0}, {10, 4}, {0, 4}}), {75, 30}, 75},
      {"on the second edge", wire({{0, 0}, {10, 0}, {10, 4}}), {160, 30}, 180},
      {"no edges", RouteGeometry{}, {5, 5}, 0},
      {"not a number", wire({{0, 0}, {10, 0}}), {nan, 0}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(label_arc_length(c.geometry, c.p).raw, static_cast<std::int64_t>(c.px * FRAC)) << c.what;
  }
}

TEST(LabelArcLength, KeepsALabelInPlaceAcrossARelay) {
  // A label on each run of a wire that steps across and down and across.
  const Anchors anchors{{0, 0}, {20, 10}};
  RouteGeometry g;
  materialize_corners_direct(std::vector{point(10, 0), point(10, 10)}, g, anchors);
  const doc::FracVal on_vertical{225 * FRAC};   // (150, 75)
  const doc::FracVal on_horizontal{60 * FRAC};  // (60, 0)
  const Pos2 vertical_at = g.map_linear_distance_to_position(on_vertical.raw).pos;
  const Pos2 horizontal_at = g.map_linear_distance_to_position(on_horizontal.raw).pos;
  EXPECT_EQ(vertical_at, (Pos2{150, 75}));

  // The vertical run moves two cells right and the wire starts two lower.
  materialize_corners_direct(std::vector{point(12, 2), point(12, 10)}, g, {{0, 2}, {20, 10}});
  const doc::FracVal vertical_now = label_arc_length(g, vertical_at);
  const doc::FracVal horizontal_now = label_arc_length(g, horizontal_at);
  // The label on the vertical run keeps its y and follows the run in x;
  // the one on the horizontal run keeps its x and follows it down.
  EXPECT_EQ(g.map_linear_distance_to_position(vertical_now.raw).pos, (Pos2{180, 75}));
  EXPECT_EQ(g.map_linear_distance_to_position(horizontal_now.raw).pos, (Pos2{60, 30}));
}

}  // namespace
}  // namespace quernel::editor::widget
