/*
 * Turns an out-of-extent refusal into its message, with one wording per kind of fault, each
 * quoting the refused value and the limit it broke.
 */
#include "doc/out_of_extent.h"

#include <fmt/format.h>

namespace quernel::doc {

std::string display_text(const OutOfExtent& error) {
  struct Text {
    std::string operator()(OutOfExtent::Coordinate e) const {
      return fmt::format("coordinate {} is outside the document extent (±{})", e.value, DOCUMENT_EXTENT);
    }
    // Sizes and pin slots start at 0, so their limit is shown without ±, unlike coordinates and
    // fixed-point values.
    std::string operator()(OutOfExtent::Extent e) const {
      return fmt::format("extent {} exceeds the document extent ({})", e.value, DOCUMENT_EXTENT);
    }
    std::string operator()(OutOfExtent::PinSlot e) const {
      return fmt::format("pin slot {} is outside the document extent ({})", e.value, DOCUMENT_EXTENT);
    }
    std::string operator()(OutOfExtent::FixedPoint e) const {
      return fmt::format("fixed-point value {} is outside the screen range (±{})", e.value, SCREEN_RANGE);
    }
  };
  return std::visit(Text{}, error.fault);
}

}  // namespace quernel::doc
