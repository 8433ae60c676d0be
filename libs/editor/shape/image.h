#pragma once
// A placed picture (an image, or a block's icon) as a drawable shape.

#include <unordered_map>

#include "doc/asset.h"
#include "doc/fixed.h"
#include "editor/render/draw_context.h"
#include "editor/render/selection.h"
#include "editor/shape/mode.h"
#include "editor/shape/resize.h"
#include "geom/rect.h"
#include "paint/picture.h"
#include "paint/picture_size.h"

namespace quernel::editor::shape {

// The asset's bytes as a picture for the renderer.
paint::Picture picture_of(const doc::Asset& asset);

// Whether the asset's picture has a size that can be told; one that has
// none is not drawn.
bool drawable(const doc::Asset& asset);

// The same, told once for each asset asked: the pictures of one pass over
// a scope share one, so that many icons or images of one big picture read
// its bytes once a pass, not once a picture. An asset is known by its place
// in the document, which outlives the pass.
class DrawableAssets {
 public:
  bool operator()(const doc::Asset& asset);

 private:
  std::unordered_map<const doc::Asset*, bool> known_;
};

struct Artwork {
  geom::Rect rect;
  // Absent when the document holds no asset under the image's hash.
  const doc::Asset* asset = nullptr;

  // The rectangle a corner drag shows: the dragged box itself, off the grid.
  geom::Rect resized_rect(const ShapeMode::Resized& resize) const {
    return dragged_corner_rect(rect, resize.corner, resize.offset);
  }

  // The picture stretched into `a`, when it can be drawn.
  template <class R>
  void draw_at(const geom::Rect& a, const render::DrawContext<R>& ctx, DrawableAssets& drawable) const {
    if (asset != nullptr && drawable(*asset)) ctx.renderer.image(picture_of(*asset), a);
  }

  template <class R>
  void render_ng(const ShapeMode& mode, const render::DrawContext<R>& ctx) const {
    DrawableAssets drawable;
    render_ng(mode, ctx, drawable);
  }

  // The same, told whether its asset can be drawn by the pass's `drawable`.
  template <class R>
  void render_ng(const ShapeMode& mode, const render::DrawContext<R>& ctx, DrawableAssets& drawable) const {
    if (const auto* moved = mode.as<ShapeMode::Moved>()) {
      draw_at(rect.translate(moved->offset), ctx, drawable);
    } else if (const auto* resized = mode.as<ShapeMode::Resized>()) {
      const geom::Rect a = resized_rect(*resized);
      draw_at(a, ctx, drawable);
      render::draw_selection_frame(a, resized->corner, ctx);
    } else if (mode.as<ShapeMode::Selected>()) {
      draw_at(rect, ctx, drawable);
      render::draw_selection_frame(rect, std::nullopt, ctx);
    } else {
      draw_at(rect, ctx, drawable);
    }
  }
};

}  // namespace quernel::editor::shape
