#pragma once
// What every draw routine receives: the theme, the renderer it draws on and
// a global alpha multiplied into every colour role's opacity.

#include <cstddef>

#include "paint/renderer.h"
#include "paint/theme.h"

namespace quernel::editor::render {

template <paint::Renderer R>
struct DrawContext {
  const paint::Theme& theme;
  R& renderer;
  float alpha = 1.0f;

  // The role's colour at this context's alpha; role 84 is no colour.
  paint::Color color(paint::ColorRole role) const { return theme.color(role, alpha); }
  paint::Stroke stroke(float width, paint::ColorRole role) const { return theme.stroke(width, role, alpha); }
  const paint::FontSpec& font(std::size_t index) const { return theme.fonts[index]; }

  // The same context drawing at another alpha (a ghost at half strength).
  DrawContext with_alpha(float other) const { return DrawContext{theme, renderer, other}; }
};

}  // namespace quernel::editor::render
