#pragma once
// The part of a block's or area's title that is drawn, measured and hit. A
// title lies on rows that never wrap, so without a cap one long name would
// cost its whole length to shape on every frame and every hit test.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/render/shown_line.h"

namespace quernel::editor::render {

struct ShownTitle {
  std::string_view name;
  std::optional<std::string> cut;  // the first characters and an ellipsis, when the name is longer

  // Borrows the name, which must outlive the result unless it was cut.
  std::string_view text() const { return cut ? std::string_view(*cut) : name; }
};

// The name itself up to SHOWN_CHAR_CAP characters; else its first
// SHOWN_CHAR_CAP - 1 characters and an ellipsis.
ShownTitle shown_title(std::string_view name);

}  // namespace quernel::editor::render
