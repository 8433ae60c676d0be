#pragma once
// How much of a label's text is drawn, measured and hit. A pin's name,
// type and tag, a block's type label and a wire's label lie on rows that
// never wrap, so without a cap one long text would cost its whole length
// to shape on every frame and every hit test. A thousand characters reach
// far past any view; titles, cut at the same count, end in an ellipsis.

#include <cstdint>
#include <string_view>

namespace quernel::editor::render {

// Characters a label or a title shows at most.
inline constexpr std::uint64_t SHOWN_CHAR_CAP = 1000;

// The text's first SHOWN_CHAR_CAP characters, or all of a shorter text;
// reads no further than the cut.
std::string_view capped(std::string_view text);

}  // namespace quernel::editor::render
