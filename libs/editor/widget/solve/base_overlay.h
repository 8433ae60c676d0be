#pragma once
// What one solve over a base (solve/frame_base.h) changes from it: the
// shapes it stands elsewhere or reads anew (moved, resized, slotted anew,
// or changed since the base's document), the pins on them, and the wires
// whose ends or records change with them; the base's blocks, seeds and
// points those held, to take out of its lattice; where the solve has them
// instead; and the wires drawn near a changed shape, before or after.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "doc/id.h"
#include "doc/route.h"
#include "editor/widget/solve/frame_base.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/position_overrides.h"
#include "router/axis_index.h"
#include "router/block.h"
#include "router/blocks_on_lines.h"
#include "router/builder.h"
#include "router/point.h"
#include "router/window_router.h"

namespace quernel::editor::widget {

struct BaseOverlay {
  const presentation::FrameBase& base;

  // The changed shapes, by place, ascending, each as the solve reads it
  // and where it stands it.
  std::vector<std::uint32_t> shapes{};
  std::vector<ShapeItem> now{};
  std::vector<geom::Rect> rects{};
  // The anchors of the pins on changed shapes, under the solve's overrides.
  std::unordered_map<doc::PinId, geom::Pos2> anchors{};

  // The anchored wires asked anew (an end on a changed pin, or the record
  // changed), at their anchors and with their records as the solve reads
  // them; and the changed wires without anchors, by place in the scope's.
  Anchored moving{};
  std::vector<std::uint32_t> moving_places{};  // ascending
  std::vector<std::uint32_t> moving_at{};      // per anchored wire: its place in `moving`, or NOT_ANCHORED
  std::vector<std::uint32_t> unanchored{};
  std::vector<const doc::Route*> unanchored_records{};

  // What the solve takes out of the base's lattice, and what it adds: the
  // changed shapes' blocks and seeds, and the moving wires' anchor cells
  // (their corners, and the unanchored wires', are the solve's to add).
  router::WindowRouter::Removed removed{};
  router::RouterNGBuilder added{};
  std::vector<std::uint8_t> gone{};  // per base block: taken out
  std::vector<router::Block> added_blocks{};
  router::BlockAxisIndex added_index{};
  std::optional<Obstacles> obstacles{};

  // The anchored wires drawn within reach of a changed shape where the base
  // or the solve stands it, ascending.
  std::vector<std::uint32_t> near{};

  bool is_moving(std::uint32_t i) const { return moving_at[i] != presentation::FrameBase::NOT_ANCHORED; }
  const AnchoredRoute& wire(std::uint32_t i) const {
    return is_moving(i) ? moving.wires[moving_at[i]] : base.anchored.wires[i];
  }
  const doc::Route& record(std::uint32_t i) const {
    return is_moving(i) ? *moving.records[moving_at[i]] : *base.anchored.records[i];
  }
  // The blocks the solve stands, as a keep test asks them.
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    return router::wire_blocked(base.lattice->blocks(), base.lattice->index(), xa, ya, xb, yb, gone) ||
           router::wire_blocked(added_blocks, added_index, xa, ya, xb, yb);
  }
};

// The overlay of a solve reading the view's document under the overrides.
// None where the view's document makes or removes a block, pin or wire of
// the base's scope, or a changed wire has lost an anchor.
std::optional<BaseOverlay> overlay_of(const presentation::FrameBase& base, const ScopeView& view,
                                      const PositionOverrides& overrides);

// Builds the solve's router again: the base's lattice less what the
// overlay takes out, with what it adds (`added`), without the base's costs
// of the wires `masked` marks.
void build_on_base(std::optional<router::WindowRouter>& router, const BaseOverlay& o, const std::vector<bool>& masked);

// Whether a point is among the lattice's points: the base's less those
// taken out, or the solve's own.
class AmongPoints {
 public:
  // `base`: the base's points, sorted (`sorted_points`).
  AmongPoints(const std::vector<router::Point>& base, std::span<const router::Point> removed,
              const std::vector<router::Point>& own);
  bool operator()(router::Point p);

 private:
  const std::vector<router::Point>& base_;
  std::vector<router::Point> removed_;
  const std::vector<router::Point>& own_;
  std::vector<router::Point> own_sorted_;
};

}  // namespace quernel::editor::widget
