/*
 * Builds sample sessions for tests by folding hand-made op-codes into a fresh Scene, and makes
 * single op-codes for blocks, pins, an SVG asset, icons and images from pixel rectangles. Both
 * built and lowered_scene go through Scene::make. built treats a refusal as an assertion failure,
 * while lowered_scene hands it back to the caller. The asset, icon and image helpers all take
 * their payload or hash from the same "<svg/>" bytes, so an icon or image names the asset that
 * asset() files.
 */
#include "editor/session/scene_builders.h"

#include <string_view>
#include <utility>
#include <vector>

#include "doc/creating_commit.h"
#include "doc/waypoint.h"
#include "editor/edit/free_pixels.h"
#include "editor/edit/lower.h"
#include "geom/grid.h"
#include "doc/grid_bridge.h"
#include "base/assert.h"

namespace quernel::editor::session {
namespace {

constexpr std::string_view SVG = "<svg/>";

// Each call copies the constant bytes again, and the hash that icon and image store matches
// asset()'s payload only because the bytes are the same.
doc::Asset svg_asset() { return doc::Asset::svg(doc::SharedBytes::copy_of(SVG)); }

// The session's own sample must fold; anything else is a fault of ours.
Scene built(std::vector<doc::OpCodes> ops) {
  auto scene = Scene::make(std::move(ops));
  QUERNEL_ASSERT(scene, "the scene folds: {}", scene.error());
  return std::move(*scene);
}

}  // namespace

std::expected<Scene, doc::FoldError> lowered_scene(const doc::Document& document) {
  std::optional<doc::Commit> commit = doc::creating_commit(document, "Loaded a document");
  // A document with nothing to create gives no commit, and the scene is then made from no op-codes
  // over the empty document.
  auto scene = Scene::make(commit ? std::move(commit->ops) : std::vector<doc::OpCodes>{});
  if (!scene) return scene;
  // Indexed as it opens, as every scope's drawing needs: the first drawing
  // then costs the scope it draws.
  (void)scene->index.view(scene->document);
  const doc::BlockId top = document.content().title_block.top;
  // The scope path stays empty (the root) unless the document's title block names a top block.
  if (!top.is_zero()) scene->scopes = BlockPath({top});
  return scene;
}

Scene two_blocks_with_a_routed_waypoint() {
  doc::Route wire;
  wire.owner = doc::ROOT;
  wire.from = doc::PinId{3};
  wire.to = doc::PinId{4};
  wire.role = doc::Role::Accent0;
  wire.waypoints = {doc::Waypoint{{20, 4}, false}};
  const geom::Rect no_body{{0.0f, 0.0f}, {0.0f, 0.0f}};
  return built({
      block_in(doc::BlockId{1}, std::nullopt, {{0.0f, 0.0f}, {40.0f, 40.0f}}),
      block_in(doc::BlockId{2}, std::nullopt, {{120.0f, 0.0f}, {160.0f, 40.0f}}),
      pin_at(doc::PinId{3}, doc::BlockId{1}, "p", 0, doc::PinSide::East, no_body),
      pin_at(doc::PinId{4}, doc::BlockId{2}, "p", 0, doc::PinSide::West, no_body),
      doc::op::create(doc::RouteId{5}, std::move(wire)),
  });
}

doc::OpCodes block_in(doc::BlockId id, std::optional<doc::BlockId> parent, const geom::Rect& rect) {
  doc::Block block;
  block.parent = parent.value_or(doc::ROOT);
  // The pixel rectangle is first turned into grid cells and then settled by
  // edit::settle_block_rect, so the stored cells may differ from the ones given.
  block.rect = edit::settle_block_rect(doc::grid_rect_of(rect));
  block.locked = false;
  block.role = doc::Role::Accent0;
  // Every sample block gets the same title "c" below and an empty type label above.
  block.title = doc::Label{"c", doc::LabelSide::Bottom, {}, false};
  block.type_label = doc::Label{"", doc::LabelSide::Top, {}, false};
  return doc::op::create(id, std::move(block));
}

doc::OpCodes pin_at(doc::PinId id, std::optional<doc::BlockId> owner, std::string name, std::uint32_t offset,
                    doc::PinSide side, const geom::Rect& rect) {
  doc::Pin pin;
  pin.owner = owner.value_or(doc::ROOT);
  pin.name = std::move(name);
  pin.slot = doc::PinSlot{side, offset};
  // Unlike block_in, the pin's body is not settled: its cells are exactly the grid rectangle of
  // the given pixels.
  pin.rect = doc::grid_rect_of(rect);
  pin.tag_hidden = true;
  pin.flip_lr = false;
  pin.dir = doc::PinDir::Input;
  pin.port_accent = doc::Role::Accent0;
  return doc::op::create(id, std::move(pin));
}

doc::OpCodes asset() {
  doc::Asset payload = svg_asset();
  // The hash is read before the payload is moved into the op-code.
  const doc::AssetHash hash = payload.hash();
  return doc::op::file_asset(hash, std::move(payload));
}

doc::OpCodes icon(doc::BlockId block, const geom::Rect& rect) {
  // Names the picture only by its hash and converts the box with edit::screen_rect rather than to
  // grid cells.
  return doc::op::update(block, doc::BlockUpdate::Icon{doc::Icon{svg_asset().hash(), edit::screen_rect(rect)}});
}

doc::OpCodes image(doc::ImageId id, std::optional<doc::BlockId> owner, const geom::Rect& rect) {
  doc::Image record;
  record.owner = owner.value_or(doc::ROOT);
  record.asset = svg_asset().hash();
  record.rect = edit::screen_rect(rect);
  return doc::op::create(id, std::move(record));
}

}  // namespace quernel::editor::session
