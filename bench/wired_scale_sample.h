#pragma once
// The 50 x 50 scale sample (2,501 blocks, 10,100 pins, 7,550 wires) with
// four corners given to every wire, and the grid blocks of a square patch:
// what the group-move and commit-label benchmarks work on. Built once.

#include <cstdint>
#include <vector>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "doc/op_codes.h"
#include "editor/shape/shape_id.h"
#include "base/assert.h"

namespace quernel::bench {

inline constexpr std::uint32_t kSide = 50;

// Where a wire meets a pin, in cells: beside the owner block's edge at the
// pin's row, or at a port body of the enclosing block.
inline doc::GridPoint anchor(const doc::Document& document, doc::PinId id) {
  const doc::Pin& pin = *document.pin(id);
  const doc::Block& owner = *document.block(pin.owner);
  if (pin.owner == doc::BlockId{1}) return pin.rect.top_left;
  const auto row = owner.rect.top_left.y + 2 + 3 * static_cast<std::int32_t>(pin.slot.offset);
  if (pin.slot.side == doc::PinSide::East) return {owner.rect.top_left.x + static_cast<std::int32_t>(owner.rect.size.w) + 1, row};
  return {owner.rect.top_left.x - 1, row};
}

struct WiredScaleSample {
  doc::Document document;
  doc::DocIndex index;

  static const WiredScaleSample& get() {
    static const WiredScaleSample sample = [] {
      auto built = doc::fixtures::scale::build_scale(kSide);
      QUERNEL_ASSERT(built, "the scale grid builds");
      // Four corners per wire: out of the start, across, and into the end.
      doc::CommitBuilder builder{"corners", {}};
      for (const auto& [id, route] : built->content().routes) {
        const doc::GridPoint a = anchor(*built, route->from);
        const doc::GridPoint b = anchor(*built, route->to);
        const std::int32_t mid = (a.x + b.x) / 2;
        builder.push(doc::op::update(
            id, doc::RouteUpdate::Waypoints{{{a, false}, {{mid, a.y}, false}, {{mid, b.y}, false}, {b, false}}}));
      }
      auto with_corners = built->try_apply(*std::move(builder).seal());
      QUERNEL_ASSERT(with_corners, "the corners fold");
      WiredScaleSample s{std::move(*with_corners), {}};
      s.index = doc::DocIndex::of(s.document);
      return s;
    }();
    return sample;
  }
};

// The grid blocks of rows and columns [first, first + count).
inline std::vector<editor::shape::ShapeId> patch(std::uint32_t first, std::uint32_t count) {
  std::vector<editor::shape::ShapeId> shapes;
  for (std::uint32_t r = first; r < first + count; ++r)
    for (std::uint32_t c = first; c < first + count; ++c)
      shapes.push_back(editor::shape::ShapeId::rect(doc::BlockId{2 + r * kSide + c}));
  return shapes;
}

}  // namespace quernel::bench
