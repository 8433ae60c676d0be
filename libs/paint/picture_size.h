#pragma once
// The intrinsic size of a picture payload: a picture whose size cannot be
// told is not drawn.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/display.h"
#include "geom/pos2.h"
#include "paint/picture.h"

namespace quernel::paint {

enum class [[nodiscard]] SizeError : std::uint8_t {
  NoSvgElement,    // the SVG text holds no svg element
  BadPngHeader,    // the PNG bytes are not a usable PNG header
  NotPositive,     // the size found is not a positive, finite number of pixels
};

// "the SVG text holds no svg element", ...
std::string display_text(SizeError error);

// PNG: the width and height of the header (both non-zero). SVG: the bytes
// as UTF-8 (ill-formed sequences replaced) measured by svg_intrinsic_size.
[[nodiscard]] std::expected<geom::Vec2, SizeError> image_intrinsic_size(PictureFormat format,
                                                                        std::span<const std::uint8_t> bytes);
[[nodiscard]] inline std::expected<geom::Vec2, SizeError> image_intrinsic_size(const Picture& picture) {
  return image_intrinsic_size(picture.format, picture.data());
}

// The size of the first element named exactly "svg": its viewBox's width
// and height when the viewBox holds exactly four numbers, else its width
// and height attributes when both have a length, else (1, 1).
[[nodiscard]] std::expected<geom::Vec2, SizeError> svg_intrinsic_size(std::string_view svg);

// A length attribute: the number at the start of the trimmed value (its
// unit ignored); nothing for a percentage or a value that does not start
// with a number.
std::optional<float> parse_length(std::string_view value);

}  // namespace quernel::paint
