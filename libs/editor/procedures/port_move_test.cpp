// The sample document, the port-move diagnostic over it and over a sheet
// whose lone port moves without touching a wire, and the catalog.

#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "editor/procedures/catalog.h"
#include "editor/procedures/demo.h"
#include "editor/procedures/scene_queries.h"
#include "editor/procedures/sessions.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::procedures {
namespace {

using editor::testing::cells;

// Tests the sample document's shape, the port-move report over a hand-built sheet, the catalog's
// names and lookup, and the route tool's line for zero frames. Printed gathers everything a
// procedure prints into one string, so each test reads the whole output with starts_with and find.
// Its Print lambda captures this, so a Printed has to stay where it was built while a procedure
// prints into it.
struct Printed {
  std::string text;
  Print print = [this](std::string_view line) { text += line; };
};

// The demo session's last scope is the title block's top block, which has five boundary pins, and
// the routes seen from that scope match all the session's routes.
TEST(Demo, ATopBlockWithBoundaryPortsAndWiresInside) {
  const auto document = demo_document();
  ASSERT_TRUE(document) << document.error().message;
  auto scene = demo_session("parses");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->scopes.last(), document->content().title_block.top);
  const widget::Drawing view = scene->drawing();
  EXPECT_EQ(view.block_pins(view.scope()).size(), 5u);
  EXPECT_EQ(scope_routes(*scene), all_routes(*scene));
  EXPECT_FALSE(all_routes(*scene).empty());
  EXPECT_TRUE(assert_all_routes_valid(*scene));
}

// Only p1 and p2 carry the route, so only their moves change the wires; p3's move must leave edges
// and crossings as loaded and print nothing.
TEST(PortMove, ReportsOnlyThePortsWhoseMoveChangesTheWires) {
  // Ports 1 and 2 of block 1 are wired to each other along its top; port 3
  // stands alone far below them.
  const doc::Document sheet = editor::testing::DocBuilder()
                                  .block(1, 0, cells(-10, -6, 60, 40))
                                  .pin(1, 1, {doc::PinSide::West, 0}, "a", cells(-8, 0, 4, 2))
                                  .pin(2, 1, {doc::PinSide::East, 0}, "b", cells(42, 0, 4, 2))
                                  .pin(3, 1, {doc::PinSide::West, 2}, "c", cells(-8, 24, 4, 2))
                                  .route(4, 1, 1, 2)
                                  .top(1)
                                  .build();
  Printed out;
  ASSERT_TRUE(port_move_over(sheet, out.print));
  // The line for p1 is expected straight after the port count, so p1 is the first port whose move
  // prints.
  EXPECT_TRUE(out.text.starts_with(
      "the sheet has 3 ports\nport p1: edges incr==full? true  crossings incr==full? true"))
      << out.text;
  EXPECT_NE(out.text.find("\nport p2: "), std::string::npos) << out.text;
  // This searches the whole text, not one line, so any mention of p3 fails.
  EXPECT_EQ(out.text.find("port p3"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("\n  edges: load="), std::string::npos);
  EXPECT_NE(out.text.find("\n  cross: load="), std::string::npos);
}

// Each catalog entry must be found by its own name at its own address, and a bare prefix such as
// "grid" finds nothing.
TEST(Catalog, SixNamedProceduresFoundByName) {
  std::set<std::string_view> names;
  for (const Procedure& p : catalog()) {
    names.insert(p.name);
    EXPECT_EQ(find_procedure(p.name), &p);
  }
  EXPECT_EQ(names, (std::set<std::string_view>{"grid-load", "drag-preview", "route-tool", "region-lattice",
                                               "fingerprints", "port-move"}));
  EXPECT_EQ(find_procedure("grid"), nullptr);
}

// With zero frames the warm line gives "n/a" and the count in place of a duration, and the
// first-frame line still follows it.
TEST(RouteTool, ZeroFramesPrintsNotAvailable) {
  Printed out;
  ASSERT_TRUE(route_tool_frames(0, out.print));
  // The first of the untimed frames is still timed on its own.
  EXPECT_TRUE(out.text.starts_with("N=25 RouteTool preview frame (scratch_closed_router): n/a (0 frames)\n"
                                   "N=25 RouteTool preview first frame: "))
      << out.text;
}

}  // namespace
}  // namespace quernel::editor::procedures
