#pragma once
// The error of a value read from text that lies outside the document extent
// or the screen range. Nothing is clamped: the value is refused.

#include <cstdint>
#include <string>
#include <variant>

#include "base/display.h"

namespace quernel::doc {

// Grid coordinates lie within ±DOCUMENT_EXTENT, sizes and slots within
// 0..DOCUMENT_EXTENT (cells).
inline constexpr std::int64_t DOCUMENT_EXTENT = 1048576;
// Fixed-point values read from a document lie within ±SCREEN_RANGE (2^48).
inline constexpr std::int64_t SCREEN_RANGE = std::int64_t{1} << 48;

struct [[nodiscard]] OutOfExtent {
  struct Coordinate {
    std::int32_t value;
    friend bool operator==(Coordinate, Coordinate) = default;
  };
  struct Extent {
    std::uint32_t value;
    friend bool operator==(Extent, Extent) = default;
  };
  struct PinSlot {
    std::uint32_t value;
    friend bool operator==(PinSlot, PinSlot) = default;
  };
  struct FixedPoint {
    std::int64_t value;
    friend bool operator==(FixedPoint, FixedPoint) = default;
  };

  std::variant<Coordinate, Extent, PinSlot, FixedPoint> fault;

  friend bool operator==(const OutOfExtent&, const OutOfExtent&) = default;
};

// "coordinate 1048577 is outside the document extent (±1048576)", ...
std::string display_text(const OutOfExtent& error);

}  // namespace quernel::doc
