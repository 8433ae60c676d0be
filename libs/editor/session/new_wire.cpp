/*
 * Implements the route tool's click and the frames drawn before it. add_wire mints a route id,
 * plus a pin id when the end is a free slot, inside one Scene::commit, and authors a stamp that
 * joins the pin to the end in the current scope. A stamp that is refused inside the callback
 * pushes nothing, so whether a wire was added is settled afterwards by looking the minted route
 * up. wire_tool_frame routes from the pin's anchor to the head on the drawing's scratch router,
 * seeded as the commit would be for a free slot, and returns the corners in world pixels.
 */
#include "editor/session/new_wire.h"

#include <optional>
#include <span>
#include <utility>

#include "doc/grid_bridge.h"
#include "editor/edit/create_route.h"
#include "editor/edit/scope.h"
#include "editor/presentation/route.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_corners.h"

namespace quernel::editor::session {

std::expected<std::optional<AddedWire>, doc::FoldError> add_wire(Scene& scene, doc::PinId from, const WireEnd& to) {
  // The scope is the innermost block on the scene's scope path, or the root when the path is
  // empty.
  const edit::Scope here = scene.scopes.last() ? edit::Scope::of_block(*scene.scopes.last()) : edit::Scope::root();
  auto added = scene.commit([&](widget::Drawing& d) -> std::optional<AddedWire> {
    const std::optional<doc::RouteId> route = d.gesture.mint<doc::RouteKind>(d.document);
    const FreeSlot* slot = std::get_if<FreeSlot>(&to);
    const std::optional<doc::PinId> pin =
        slot != nullptr ? d.gesture.mint<doc::PinKind>(d.document) : std::optional<doc::PinId>{};
    // If either id cannot be minted, nothing is authored and the commit yields no wire.
    if (!route || (slot != nullptr && !pin)) return std::nullopt;
    d.gesture.author({d.document, d.index}, ADD_WIRE, [&](doc::DocView view, doc::CommitBuilder& builder) {
      const auto proof = edit::UnlockedScope::of(view.doc, here);
      if (!proof) return;
      std::optional<edit::RouteEnd> end;
      if (slot == nullptr) {
        end.emplace(edit::RouteEnd::Pin{std::get<doc::PinId>(to)});
      } else if (const auto owner = edit::UnlockedScope::of(view.doc, edit::Scope::of_block(slot->block))) {
        end.emplace(edit::RouteEnd::Slot{*owner, slot->slot});
      } else {
        return;
      }
      edit::route(view, edit::RouteStamp{{}, *proof, std::move(*end), pin.value_or(doc::PinId{0}), *route, from},
                  builder);
    });
    // The ids are returned even when the stamp was dropped; the caller's route lookup decides.
    return AddedWire{*route, pin};
  });
  if (!added) return std::unexpected(std::move(added.error()));
  // A refused stamp pushes nothing, and the minted id names no wire.
  if (!*added || scene.document.route((*added)->route) == nullptr) return std::nullopt;
  return *added;
}

std::vector<geom::Pos2> wire_tool_frame(const widget::Drawing& view, doc::PinId from, geom::Pos2 head) {
  const std::optional<geom::Pos2> anchor = view.anchor(from);
  if (!anchor) return {};
  const router::Point start = widget::to_router(doc::grid_point_of(*anchor));
  const router::Point end = widget::to_router(doc::grid_point_of(head));
  const router::Point points[] = {start, end};
  // Over a free slot the router gets the channel the new pin will seed,
  // as the commit's does: the head is then a point a way leads to.
  const std::optional<router::ChannelSeed> seed = view.free_slot_seed(head);
  widget::ScratchRouter router =
      view.scratch_closed_router(points, seed ? std::span(&*seed, 1) : std::span<const router::ChannelSeed>{});
  // The leg starts at the anchor with no fixed legs, then route_to_head extends it to the head's
  // cell.
  const router::FixedLegs fixed = router.route_fixed_legs({}, start.x.value, start.y.value, {});
  std::vector<router::Point> path;
  for (const router::LegPoint& p : router.route_to_head(fixed, end.x.value, end.y.value)) path.push_back(p.point);
  // Only the bends of the routed path are kept, each mapped from grid cells back to world pixels.
  std::vector<geom::Pos2> corners;
  for (const router::Point& p : widget::corners_of(path))
    corners.push_back(presentation::cell_to_world(widget::to_grid(p)));
  return corners;
}

}  // namespace quernel::editor::session
