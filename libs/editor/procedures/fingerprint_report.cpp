// "fingerprints": one number for all the routed geometry of the 10 x 10
// grid and of the sample document, to compare the wires of two builds.

#include "editor/procedures/catalog.h"
#include "editor/procedures/demo.h"
#include "editor/procedures/figure_lines.h"
#include "editor/procedures/fingerprints.h"
#include "editor/procedures/pinned_fingerprints.h"
#include "editor/procedures/sessions.h"
#include "editor/widget/lay/refresh_routes.h"

namespace quernel::editor::procedures {

Outcome fingerprint_report(const Print& print) {
  const auto grid = grid_session(10);
  if (!grid) return std::unexpected(grid.error());
  const Fingerprint scale = routed_geometry_fingerprint(*grid);
  print(fingerprint_line(GRID_SHEET, scale.hash, scale.count));

  auto demo = demo_session("demo.json parses");
  if (!demo) return std::unexpected(std::move(demo.error()));
  widget::refresh_routes(demo->presentation, demo->index.view(demo->document));
  const Fingerprint sample = routed_geometry_fingerprint(*demo);
  print(fingerprint_line(DEMO_NAME, sample.hash, sample.count));
  return {};
}

}  // namespace quernel::editor::procedures
