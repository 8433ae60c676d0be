#pragma once
// The corner a resize drags: the selection handles mark it, and the shapes
// and the resize edit move it.

#include <cstdint>

namespace quernel::editor::render {

enum class ResizeMode : std::uint8_t { LeftTop, RightTop, LeftBottom, RightBottom };

}  // namespace quernel::editor::render
