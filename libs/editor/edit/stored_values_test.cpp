// Whatever an edit stores, the readers take back: each edit below is handed
// values at and past the edges of what a document file holds, and after its
// fold the document's file text and a copy of all of it read back as they
// were written. Past the edge an edit pushes nothing.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/assets_icon.h"
#include "editor/edit/assets_image.h"
#include "editor/edit/create.h"
#include "editor/edit/embed.h"
#include "editor/edit/flags.h"
#include "editor/edit/route_edit.h"
#include "editor/edit/testing/round_trip.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::round_trips;
using editor::testing::Session;

constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;
// The cases treat ±EDGE as the outermost offsets an edit stores and EDGE + 1 or -EDGE - 1 as
// refused.
constexpr std::int64_t EDGE = std::int64_t{1} << 48;
// The int64 extremes, far past EDGE on either side.
constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();
// The one label `wired()` builds, on route 6 at raw offset 10.
constexpr doc::RouteLabelId LABEL{7};

// Blocks b1 and b2 at the root, wire r6 from b1's East pin to b2's West
// pin, labelled by x7.
doc::Document wired() {
  return DocBuilder()
      .block(1, 0, cells(0, 0, 8, 16), "one")
      .block(2, 0, cells(20, 0, 8, 16), "two")
      .pin(3, 1, {W, 0})
      .pin(4, 1, {E, 0})
      .pin(5, 2, {W, 0})
      .route(6, 0, 4, 5)
      .label(7, 6, 10)
      .build();
}

// The bytes are copied into a shared buffer as given, so a test string's raw escapes reach the
// asset unchanged.
doc::Asset svg(std::string_view bytes) { return doc::Asset::svg(doc::SharedBytes::copy_of(bytes)); }

using Edit = std::function<void(doc::DocView, doc::CommitBuilder&)>;

Edit place_wire_label_at(std::int64_t raw) {
  return [raw](doc::DocView view, doc::CommitBuilder& b) { place_wire_label(view, LABEL, doc::FracVal{raw}, b); };
}

// Adds label 9 to route 6; 9 is free, since `wired()` holds only label 7.
Edit new_label_at(std::int64_t raw) {
  return [raw](doc::DocView view, doc::CommitBuilder& b) {
    wire_label(view, doc::RouteId{6}, doc::RouteLabelId{9}, doc::FracVal{raw}, b);
  };
}

// Re-solves route 6 through the one point (12, 1) and moves label 7 to `raw` in the same commit,
// so the label offset is checked as part of a route edit.
Edit route_edit_with_label_at(std::int64_t raw) {
  return [raw](doc::DocView view, doc::CommitBuilder& b) {
    const std::pair<doc::RouteLabelId, doc::FracVal> labels[] = {{LABEL, doc::FracVal{raw}}};
    commit_route_edit(view.doc, RouteEdit{{{{12, 1}, false}}, labels, doc::RouteId{6}}, b);
  };
}

Edit title_offset(std::int64_t raw) {
  return [raw](doc::DocView view, doc::CommitBuilder& b) {
    // Places block 1's title at the centre side, offset by `raw`.
    place_label(view.doc, LabelTarget::BlockTitle{doc::BlockId{1}}, doc::LabelSide::Center, doc::FracVal{raw}, b);
  };
}

Edit icon_of(doc::Asset asset) {
  return [asset](doc::DocView view, doc::CommitBuilder& b) { set_icon(view.doc, doc::BlockId{1}, asset, b); };
}

Edit image_of(doc::Asset asset) {
  return [asset](doc::DocView view, doc::CommitBuilder& b) {
    image(view.doc, Scope::root(), Placement::Clicked{{600, 600}, {20, 10}}, doc::ImageId{1}, asset, b);
  };
}

Edit embedded_as(std::string name) {
  return [name](doc::DocView view, doc::CommitBuilder& b) {
    // Ids come from a local `Allocator` taken from the document, and embed's result is dropped;
    // only the commit it writes is checked.
    doc::Allocator ids = view.doc.ids();
    (void)embed(view, Scope::root(), wired(), name, {600, 0}, ids, b);
  };
}

TEST(StoredValues, EveryEditStoresOnlyWhatTheReadersTakeBack) {
  struct Case {
    const char* what;
    Edit edit;
    bool stores;
  };
  // A non-UTF-8 SVG payload is expected to push nothing, while an embedded document named with
  // non-UTF-8 bytes still stores.
  const Case cases[] = {
      {"a wire label moved to the far edge", place_wire_label_at(EDGE), true},
      {"a wire label moved to the near edge", place_wire_label_at(-EDGE), true},
      {"a wire label moved past the edge", place_wire_label_at(EDGE + 1), false},
      {"a wire label moved to the lowest value", place_wire_label_at(LOWEST), false},
      {"a new wire label at the edge", new_label_at(-EDGE), true},
      {"a new wire label past the edge", new_label_at(HIGHEST), false},
      {"a new wire label below the edge", new_label_at(-EDGE - 1), false},
      {"a re-solved wire whose label lands in range", route_edit_with_label_at(EDGE), true},
      {"a re-solved wire whose label lands past the edge", route_edit_with_label_at(EDGE + 1), false},
      {"a title offset at the edge", title_offset(EDGE), true},
      {"a title offset past the edge", title_offset(LOWEST), false},
      {"an icon of SVG text", icon_of(svg("<svg/>")), true},
      {"an icon of SVG bytes that are not UTF-8", icon_of(svg("<svg>\xFF</svg>")), false},
      {"an image of SVG bytes that are not UTF-8", image_of(svg("<svg>\xC0\xAF</svg>")), false},
      {"an image of a payload past the size limit",
       image_of(doc::Asset::png(doc::SharedBytes(std::vector<std::uint8_t>(doc::ASSET_SIZE_LIMIT + 1, 0)))), false},
      {"an embedded document named in UTF-8", embedded_as("filter.json"), true},
      {"an embedded document named with bytes that are not UTF-8", embedded_as("caf\xE9.json"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh session per case, so no case sees another's edits.
    Session session(wired());
    const auto ops = session.apply(c.edit);
    // A refused edit must still fold, as an empty list of op-codes. `stores` then says whether any
    // op-code was pushed.
    ASSERT_TRUE(folded(ops));
    EXPECT_EQ(!ops->empty(), c.stores);
    // Checked whether or not anything was stored: the file text and a copy of every root target
    // must both read back equal.
    EXPECT_TRUE(round_trips(session.document()));
  }
}

}  // namespace
}  // namespace quernel::editor::edit
