/*
 * Holds the fixed table of named procedures and finds one of them by its name.
 */
#include "editor/procedures/catalog.h"

#include <algorithm>

namespace quernel::editor::procedures {

std::span<const Procedure> catalog() {
  // The array is static constexpr, so the span catalog returns and the pointers find_procedure
  // hands out stay valid for the whole program. Its order is the order a full run takes.
  static constexpr Procedure all[] = {
      {"grid-load", "times the wire refresh of a 10x10 grid", grid_load},
      {"drag-preview", "times drag-preview frames on a 25x25 grid", drag_preview},
      {"route-tool", "times the route tool's scratch router on a 25x25 grid (BENCH_FRAMES frames)", route_tool},
      {"region-lattice", "times a whole-sheet router, raising one block and a region router on a 50x50 grid",
       region_lattice},
      {"fingerprints", "prints the routed-geometry fingerprints of a 10x10 grid and of demo.json", fingerprint_report},
      {"port-move", "moves each boundary port of demo.json and reports fingerprint differences", port_move},
  };
  return all;
}

const Procedure* find_procedure(std::string_view name) {
  const auto all = catalog();
  // A linear search by exact name: the first match wins, and an unknown name gives null.
  const auto it = std::find_if(all.begin(), all.end(), [name](const Procedure& p) { return p.name == name; });
  return it == all.end() ? nullptr : &*it;
}

}  // namespace quernel::editor::procedures
