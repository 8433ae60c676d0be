#pragma once
// A caption placed inside a block or an area.

#include <string>

#include "doc/fixed.h"
#include "doc/shared_text.h"
#include "doc/values.h"

namespace quernel::doc {

struct Label {
  SharedText name{};
  LabelSide side = LabelSide::Top;
  // Horizontal shift from the centred position, in fixed-point pixels.
  FracVal offset{};
  bool hidden = false;

  friend bool operator==(const Label&, const Label&) = default;
};

std::string debug_text(const Label& label);

}  // namespace quernel::doc
