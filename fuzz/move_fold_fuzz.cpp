// fuzz-seconds: 30
// Every commit a move or a resize seals must fold, and everything it writes
// must lie within the document extent: grid values within ±1048576 cells
// (sizes 0 to 1048576), free-pixel values within the screen range, picture
// sizes never negative. The input describes a small document with whatever
// a file may hold (dangling owners and ends, parent cycles, a block numbered
// 0, coordinates at the extent), then a run of moves and resizes.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/assert.h"
#include "doc/commit.h"
#include "doc/content.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fold_error.h"
#include "doc/overloaded.h"
#include "editor/edit/extent.h"
#include "editor/edit/free_pixels.h"
#include "editor/edit/move.h"
#include "editor/edit/move_conflicts.h"
#include "editor/edit/resize.h"
#include "editor/edit/translate.h"

#include "fuzz_bytes.h"

namespace {

using namespace quernel;
using namespace quernel::editor::edit;
using editor::shape::ShapeId;

class Input : public fuzz::FuzzBytes {
 public:
  using FuzzBytes::FuzzBytes;
  // Cases 0 and 1 land at or just inside the ±1048576 extent, case 2 lands near the 32-bit
  // maximum, far past it, and the rest read one byte as a signed value from -128 to 127.
  std::int32_t coordinate() {
    switch (below(8)) {
      case 0: return 1048576 - static_cast<std::int32_t>(below(4));
      case 1: return -1048576 + static_cast<std::int32_t>(below(4));
      case 2: return std::numeric_limits<std::int32_t>::max() - static_cast<std::int32_t>(below(4));
      default: return static_cast<std::int32_t>(static_cast<std::int8_t>(byte()));
    }
  }
  // When below(8) yields 0, the size sits around the largest size, 1048576, and can reach just
  // past it. Otherwise it stays small, so most blocks fit and the rare huge ones push the clamping
  // paths.
  std::uint32_t size() { return below(8) == 0 ? 1048570 + below(8) : below(24); }
  // Cases 0 to 3 give values that are absurdly large, not a number, just past the grid's edge, or
  // about at it. The default joins two bytes into a signed 16-bit value and quarters it, so it
  // ranges from -8192 to 8191.75 in quarter-pixel steps.
  float pixel() {
    switch (below(24)) {
      case 0: return flag() ? 1e30f : -1e30f;
      case 1: return std::numeric_limits<float>::quiet_NaN();
      case 2: return flag() ? 1.6e7f : -1.6e7f;
      case 3: return flag() ? 1.5728e7f : -1.5728e7f;  // about the grid's edge
      default: return static_cast<float>(static_cast<std::int16_t>(byte() | (byte() << 8))) / 4.0f;
    }
  }
  // The four corners are drawn independently, so min may lie beyond max, or be not a number, and a
  // resize must still seal only in-extent values.
  geom::Rect box() { return {{pixel(), pixel()}, {pixel(), pixel()}}; }
  // Sizes never negative, as a picture is placed.
  doc::ScreenRect screen() {
    const geom::Pos2 a{pixel(), pixel()};
    // fabs keeps the width and height from going negative whatever pixel() returns. The corner
    // itself may still lie far outside the screen range, as the 1e30 case shows.
    return screen_rect({a, {a.x + std::fabs(pixel()), a.y + std::fabs(pixel())}});
  }
};

// The position comes from coordinate() and the size from size(), so a rect can start at the extent
// and reach past it, e.g. x 1048576 with width 1048570.
doc::GridRect rect(Input& in) { return {{in.coordinate(), in.coordinate()}, {in.size(), in.size()}}; }

// Ids come from small ranges, so puts of one kind often repeat an id. Parents and owners are drawn
// from below(11), while blocks are put at below(10), so a parent or owner can name a block none of
// the puts made.
doc::Document document_from(Input& in) {
  doc::Content content;
  for (std::uint32_t n = in.below(8); n > 0; --n) {
    doc::Block block;
    block.parent = doc::BlockId{in.below(11)};
    block.rect = rect(in);
    if (in.flag()) {
      block.icon.asset.bytes[0] = 1;
      block.icon.rect = in.screen();
    }
    content.put(doc::BlockId{in.below(10)}, block);
  }
  for (std::uint32_t n = in.below(10); n > 0; --n) {
    doc::Pin pin;
    pin.owner = doc::BlockId{in.below(11)};
    // A pin's slot is a side plus an index below 8, so two pins can share a slot.
    pin.slot = {in.flag() ? doc::PinSide::East : doc::PinSide::West, in.below(8)};
    pin.rect = rect(in);
    content.put(doc::PinId{in.below(12)}, pin);
  }
  for (std::uint32_t n = in.below(6); n > 0; --n) {
    doc::Route route;
    route.owner = doc::BlockId{in.below(11)};
    // Both ends are drawn from the same range as pin ids, independently of which pins were put, so
    // an end may name a pin that does not exist or the route's other end.
    route.from = doc::PinId{in.below(12)};
    route.to = doc::PinId{in.below(12)};
    // Each waypoint gets two coordinates that may sit at the extent or near the 32-bit maximum,
    // plus a flag.
    for (std::uint32_t c = in.below(5); c > 0; --c) route.waypoints.push_back({{in.coordinate(), in.coordinate()}, in.flag()});
    content.put(doc::RouteId{in.below(8)}, route);
  }
  // Each pass puts one text, one area and one image, each with its own owner, so the three kinds
  // appear in equal numbers apart from id repeats.
  for (std::uint32_t n = in.below(3); n > 0; --n) {
    doc::Text text;
    text.owner = doc::BlockId{in.below(11)};
    text.pos = {in.coordinate(), in.coordinate()};
    content.put(doc::TextId{in.below(4)}, text);
    doc::Area area;
    area.owner = doc::BlockId{in.below(11)};
    area.rect = rect(in);
    content.put(doc::AreaId{in.below(4)}, area);
    doc::Image image;
    image.owner = doc::BlockId{in.below(11)};
    image.rect = in.screen();
    content.put(doc::ImageId{in.below(4)}, image);
  }
  return doc::Document(std::move(content));
}

// One id is drawn before the kind, so an icon and a rect share the block id space, and every kind
// can name an id that is absent.
ShapeId shape(Input& in) {
  const std::uint32_t id = in.below(12);
  switch (in.below(6)) {
    case 0: return ShapeId::rect(doc::BlockId{id});
    case 1: return ShapeId::port(doc::PinId{id});
    case 2: return ShapeId::text(doc::TextId{id});
    case 3: return ShapeId::area(doc::AreaId{id});
    case 4: return ShapeId::image(doc::ImageId{id});
    default: return ShapeId::icon(doc::BlockId{id});
  }
}

// Same as shape(), with a text kind among the resize targets, so resizes of every kind meet absent
// and dangling targets.
ResizeTarget resize_target(Input& in) {
  const std::uint32_t id = in.below(12);
  switch (in.below(6)) {
    case 0: return ResizeTarget::block(doc::BlockId{id});
    case 1: return ResizeTarget::pin(doc::PinId{id});
    case 2: return ResizeTarget::area(doc::AreaId{id});
    case 3: return ResizeTarget::image(doc::ImageId{id});
    case 4: return ResizeTarget::icon(doc::BlockId{id});
    default: return ResizeTarget::text(doc::TextId{id});
  }
}

// Every edit writes into the one builder b, and the view reflects the document as the previous
// steps left it.
void run_edit(Input& in, doc::DocView view, doc::CommitBuilder& b) {
  switch (in.below(4)) {
    // The offsets come from pixel(), so one move can be by not a number, by 1e30, or by just past
    // the grid's edge.
    case 0: move_shape(view, shape(in), in.pixel(), in.pixel(), b); break;
    case 1: {
      std::vector<ShapeId> shapes;
      for (std::uint32_t n = in.below(6); n > 0; --n) shapes.push_back(shape(in));
      const float dx = in.pixel();
      const float dy = in.pixel();
      // The conflicts are asked of the same shapes and offset before move_group runs. The
      // assertion then requires that a group with any conflict pushes no op-code at all.
      const auto refused = move_conflicts(view, shapes, Moving::Group, dx, dy);
      move_group(view, shapes, dx, dy, b);
      QUERNEL_ASSERT(refused.empty() || b.ops.empty(), "a group move with conflicts pushed op-codes");
      // A limited ask answers the first overlaps of the whole answer.
      const auto all = standing_conflicts(refused);
      // A limit of 0 must answer nothing, since min(0, n) is 0. With five standing overlaps and a
      // limit of 3, the answer must be the first three of all, in order.
      const std::size_t limit = in.below(8);
      const auto first = standing_conflicts(refused, limit);
      QUERNEL_ASSERT(first.size() == std::min<std::size_t>(limit, all.size()) &&
                         std::equal(first.begin(), first.end(), all.begin()),
                     "a limited ask of the standing overlaps answered other than the first of all");
      break;
    }
    // The box comes from four independent pixel values, so it may be inverted or hold values that
    // are not a number.
    case 2: resize(view, resize_target(in), in.box(), b); break;
    // The delta joins a grid part, which may reach the 32-bit limit, with a pixel part.
    default: translate(view.doc, shape(in), Delta{{in.coordinate(), in.coordinate()}, {in.pixel(), in.pixel()}}, b); break;
  }
}

// Both the screen range and the sign of the raw size are checked, so a rect within range but with
// a raw width of -1 fails.
bool picture_fits(const doc::ScreenRect& r) { return in_screen_range(r) && r.size.w.raw >= 0 && r.size.h.raw >= 0; }

// Whether the values an op-code writes lie within the extent.
bool writes_in_extent(const doc::OpCodes& op) {
  // Each lambda pulls out an Update action and checks only the patch fields that carry positions
  // or sizes. Creates, deletes and other patch fields pass, as does any other op kind through the
  // last lambda.
  return std::visit(
      doc::Overloaded{
          [](const doc::OpCodes::Block& o) {
            const auto* u = std::get_if<doc::OpCodes::Block::Crud::Update>(&o.crud.action);
            if (u == nullptr) return true;
            // A block's rect must lie within the grid extent, while its icon is a picture and is
            // held to the screen range.
            if (const auto* r = std::get_if<doc::BlockUpdate::Rect>(&u->patch.change)) return in_extent(r->value);
            if (const auto* i = std::get_if<doc::BlockUpdate::Icon>(&u->patch.change)) return picture_fits(i->value.rect);
            return true;
          },
          [](const doc::OpCodes::Pin& o) {
            const auto* u = std::get_if<doc::OpCodes::Pin::Crud::Update>(&o.crud.action);
            if (u == nullptr) return true;
            if (const auto* r = std::get_if<doc::PinUpdate::Rect>(&u->patch.change)) return in_extent(r->value);
            // A pin's slot is checked against the extent, as its rect is.
            if (const auto* s = std::get_if<doc::PinUpdate::Slot>(&u->patch.change)) return in_extent(s->value);
            return true;
          },
          [](const doc::OpCodes::Route& o) {
            const auto* u = std::get_if<doc::OpCodes::Route::Crud::Update>(&o.crud.action);
            if (u == nullptr) return true;
            // The whole new waypoint list is checked at once, so one waypoint outside the extent
            // fails the op.
            if (const auto* w = std::get_if<doc::RouteUpdate::Waypoints>(&u->patch.change)) return in_extent(w->value);
            return true;
          },
          [](const doc::OpCodes::Text& o) {
            const auto* u = std::get_if<doc::OpCodes::Text::Crud::Update>(&o.crud.action);
            if (u == nullptr) return true;
            if (const auto* p = std::get_if<doc::TextUpdate::Pos>(&u->patch.change)) return in_extent(p->value);
            // A width of none clears it and passes. A set width must lie from 0 to 1048576.
            if (const auto* w = std::get_if<doc::TextUpdate::Width>(&u->patch.change))
              return !w->value || size_in_extent(w->value->get());
            return true;
          },
          [](const doc::OpCodes::Area& o) {
            const auto* u = std::get_if<doc::OpCodes::Area::Crud::Update>(&o.crud.action);
            if (u == nullptr) return true;
            if (const auto* r = std::get_if<doc::AreaUpdate::Rect>(&u->patch.change)) return in_extent(r->value);
            return true;
          },
          [](const doc::OpCodes::Image& o) {
            const auto* u = std::get_if<doc::OpCodes::Image::Crud::Update>(&o.crud.action);
            if (u == nullptr) return true;
            // An image's rect is a picture, not a grid rect, so it takes the screen-range check.
            if (const auto* r = std::get_if<doc::ImageUpdate::Rect>(&u->patch.change)) return picture_fits(r->value);
            return true;
          },
          [](const auto&) { return true; },
      },
      op.op);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  doc::Document document = document_from(in);
  doc::DocIndex index;
  // At most 24 edits run, and the run stops early once the input is used up.
  for (int step = 0; step < 24 && !in.done(); ++step) {
    // A fresh builder per step keeps each commit to the op-codes of one edit.
    doc::CommitBuilder builder{"edit", {}};
    run_edit(in, index.view(document), builder);
    const auto commit = std::move(builder).seal();
    // A step that seals no commit is skipped, and the document stays as it was.
    if (!commit) continue;
    // Every op-code is checked before the fold, so a write outside the extent is reported with its
    // own text even when the commit would fold.
    for (const doc::OpCodes& op : commit->ops) {
      QUERNEL_ASSERT(writes_in_extent(op), "an edit wrote outside the extent: {}", doc::debug_text(op));
    }
    // try_apply answers a new document or an error. The folded document replaces the old one, so
    // the next edit's view sees this commit.
    auto folded = document.try_apply(*commit);
    QUERNEL_ASSERT(folded, "an edit sealed a commit that does not fold: {}\n{}", folded.error(),
                   doc::debug_text(*commit));
    document = std::move(*folded);
  }
  return 0;
}
