/*
 * Places a picture as a new image. A click becomes a box whose longer side is 120 px with the
 * aspect kept, and a drag is normalised. The box must be finite and in screen range and the
 * payload filable; then the payload is filed and the create pushed.
 */
#include "editor/edit/assets_image.h"

#include <cmath>

#include "doc/document.h"
#include "doc/op_codes.h"
#include "editor/edit/assets_payload.h"
#include "editor/edit/free_pixels.h"

namespace quernel::editor::edit {
namespace {

// A size component that says nothing usable.
float usable(float v) { return std::isfinite(v) && v >= 0.0f ? v : 1.0f; }

geom::Rect clicked_box(const Placement::Clicked& click) {
  const float w = usable(click.size.x);
  const float h = usable(click.size.y);
  // The longer side, floored at 1 so a zero or sub-pixel size never divides by zero: a 40 by 20
  // size gives m = 40, k = 3, half (60, 30).
  const float m = std::fmax(std::fmax(w, h), 1.0f);
  const float k = 120.0f / m;
  const geom::Vec2 half{k * w * 0.5f, k * h * 0.5f};
  return geom::Rect::from_min_max(click.at - half, click.at + half);
}

bool finite(const geom::Rect& r) {
  return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

}  // namespace

geom::Rect placed_box(const Placement& placement) {
  if (const auto* click = std::get_if<Placement::Clicked>(&placement.value)) return clicked_box(*click);
  return normalised(std::get<Placement::Dragged>(placement.value).rect);
}

void image(const doc::Document& document, Scope scope, const Placement& placement, doc::ImageId id,
           const doc::Asset& asset, doc::CommitBuilder& builder) {
  const geom::Rect box = placed_box(placement);
  if (!finite(box) || !filable(asset)) return;
  const doc::ScreenRect rect = screen_rect(box);
  // A box finite in floats can still pass the range a document holds, as a click 2e7 px out does.
  if (!in_screen_range(rect)) return;
  const doc::AssetHash hash = asset.hash();
  file_payload(document, hash, asset, builder);
  builder.push(doc::op::create(id, doc::Image{.owner = scope.wire_id(), .asset = hash, .rect = rect}));
}

}  // namespace quernel::editor::edit
