#pragma once
// The drawing interface every drawable shape implements, bound statically:
// a shape draws itself in a drawing state on any renderer.

#include <concepts>

#include "editor/render/draw_context.h"
#include "editor/shape/mode.h"

namespace quernel::editor::shape {

template <class S, class R>
concept BaseShape = requires(const S& shape, const ShapeMode& mode, const render::DrawContext<R>& ctx) {
  { shape.render_ng(mode, ctx) } -> std::same_as<void>;
};

}  // namespace quernel::editor::shape
