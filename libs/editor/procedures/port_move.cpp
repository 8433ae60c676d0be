// "port-move": moves each boundary port of the sample document in one
// gesture of its own (sealed with its wire-riding step) and compares the
// fingerprints of the wires then, and after one more refresh, with those of
// a fresh load. A port whose move changes nothing prints nothing.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "editor/procedures/catalog.h"
#include "editor/procedures/fingerprints.h"
#include "editor/procedures/demo.h"
#include "editor/procedures/sessions.h"
#include "editor/widget/drawing.h"
#include "editor/widget/lay/refresh_routes.h"

namespace quernel::editor::procedures {
namespace {

struct Wires {
  std::uint64_t edges = 0;
  Fingerprint crossings;
};

// The session's wires as a refresh lays them.
Wires refreshed(session::Scene& scene) {
  widget::refresh_routes(scene.presentation, scene.index.view(scene.document));
  return {routed_geometry_fingerprint(scene).hash, crossings_fingerprint(scene)};
}

}  // namespace

Outcome port_move(const Print& print) {
  const auto document = demo_document();
  if (!document) return std::unexpected(Stop{"parses"});
  return port_move_over(*document, print);
}

Outcome port_move_over(const doc::Document& document, const Print& print) {
  auto sheet = lowered(document);
  if (!sheet) return std::unexpected(std::move(sheet.error()));
  std::vector<doc::PinId> ports;
  {
    const widget::Drawing view = sheet->drawing();
    for (const auto& [id, pin] : view.block_pins(view.scope())) ports.push_back(id);
  }
  print(fmt::format("the sheet has {} ports\n", ports.size()));

  for (const doc::PinId port : ports) {
    auto scene = lowered(document);
    if (!scene) return std::unexpected(std::move(scene.error()));
    const Wires load = refreshed(*scene);
    const auto moved = scene->commit(
        [port](widget::Drawing& view) { view.move_shape(shape::ShapeId::port(port), geom::Vec2{45.0f, 30.0f}); });
    if (!moved) return std::unexpected(Stop{"the gesture folds"});
    const Wires incr = refreshed(*scene);
    const Wires full = refreshed(*scene);
    if (incr.edges == load.edges && incr.crossings.hash == load.crossings.hash) continue;
    print(fmt::format("port {}: edges incr==full? {}  crossings incr==full? {}  (n: load={} incr={} full={})\n",
                      doc::debug_text(port), incr.edges == full.edges, incr.crossings.hash == full.crossings.hash,
                      load.crossings.count, incr.crossings.count, full.crossings.count));
    print(fmt::format("  edges: load={:016x} incr={:016x} full={:016x}\n"
                      "  cross: load={:016x} incr={:016x} full={:016x}\n",
                      load.edges, incr.edges, full.edges, load.crossings.hash, incr.crossings.hash,
                      full.crossings.hash));
  }
  return {};
}

}  // namespace quernel::editor::procedures
