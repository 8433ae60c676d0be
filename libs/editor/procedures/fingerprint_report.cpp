// "fingerprints": one number for all the routed geometry of the 10 x 10
// grid and of the sample document, to compare the wires of two builds.

#include <fmt/format.h>

#include "editor/procedures/catalog.h"
#include "editor/procedures/demo.h"
#include "editor/procedures/fingerprints.h"
#include "editor/procedures/sessions.h"
#include "editor/widget/refresh_routes.h"

namespace quernel::editor::procedures {

Outcome fingerprint_report(const Print& print) {
  const auto grid = grid_session(10);
  if (!grid) return std::unexpected(grid.error());
  const Fingerprint scale = routed_geometry_fingerprint(*grid);
  print(fmt::format("N=10 routed-geometry fingerprint: 0x{:016x} ({} edges)\n", scale.hash, scale.count));

  auto demo = demo_session("demo.json parses");
  if (!demo) return std::unexpected(std::move(demo.error()));
  widget::refresh_routes(demo->presentation, demo->index.view(demo->document));
  const Fingerprint sample = routed_geometry_fingerprint(*demo);
  print(fmt::format("{} routed-geometry fingerprint: 0x{:016x} ({} edges)\n", DEMO_NAME, sample.hash, sample.count));
  return {};
}

}  // namespace quernel::editor::procedures
