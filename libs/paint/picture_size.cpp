/*
 * Finds a picture's intrinsic size in pixels, choosing the method by its format. For PNG it checks
 * the length and the signature, then reads the two big-endian header fields. For SVG it scans tags
 * until the first one named exactly svg, and sizes it from its viewBox, else from width and
 * height, else as (1, 1). A zero, negative or non-finite size becomes an error, and display_text
 * turns each error into a sentence.
 */
#include "paint/picture_size.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "paint/decimal.h"
#include "paint/svg_scanner.h"
#include "paint/unicode.h"

namespace quernel::paint {
namespace {

constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// Eight signature bytes plus the header up to the end of the height field at offset 20: 20 + 4 =
// 24.
constexpr std::size_t PNG_HEADER_LENGTH = 24;

// Most significant byte first, and the caller must keep at + 4 within bytes; for example, 00 00 03
// 20 gives 800.
std::uint32_t big_endian_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

// The signature, then the IHDR fields width (offset 16) and height (20).
// The chunk type is not checked: the two numbers are all that is needed.
[[nodiscard]] std::expected<geom::Vec2, SizeError> png_size(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < PNG_HEADER_LENGTH) return std::unexpected(SizeError::BadPngHeader);
  // Only the first eight bytes are compared, and the length check above ensures they exist.
  if (!std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin())) {
    return std::unexpected(SizeError::BadPngHeader);
  }
  const std::uint32_t width = big_endian_u32(bytes, 16);
  const std::uint32_t height = big_endian_u32(bytes, 20);
  // A zero dimension is reported as a bad header, not as NotPositive.
  if (width == 0 || height == 0) return std::unexpected(SizeError::BadPngHeader);
  // Widths above 2^24 lose precision, so 0xFFFFFFFF becomes 4294967296.
  return geom::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

// The numbers of a viewBox: pieces between white space and commas, those
// that do not read as numbers dropped.
std::vector<float> view_box_numbers(std::string_view value) {
  std::vector<float> numbers;
  std::size_t piece = 0;
  std::size_t at = 0;
  // Parses value[piece, end) only when it is non-empty, so adjacent separators like ", " add no
  // empty piece.
  const auto take = [&](std::size_t end) {
    if (end > piece) {
      if (const auto n = parse_f32(value.substr(piece, end - piece))) numbers.push_back(*n);
    }
  };
  while (at < value.size()) {
    // Steps by whole code points, so a multi-byte white space character separates as one.
    const base::Decoded d = base::decode_utf8(value, at);
    if (d.ch == U',' || is_white_space(d.ch)) {
      take(at);
      piece = at + d.length;
    }
    at += d.length;
  }
  take(value.size());
  return numbers;
}

geom::Vec2 declared_size(const SvgStartTag& svg) {
  if (svg.attributes.empty()) return {1.0f, 1.0f};
  if (const std::string* view_box = svg.attribute("viewBox")) {
    const std::vector<float> n = view_box_numbers(*view_box);
    // Any other count, such as three in "0 0 24", falls through to width and height.
    if (n.size() == 4) return {n[2], n[3]};
  }
  const std::string* width = svg.attribute("width");
  const std::string* height = svg.attribute("height");
  // Both must parse; a width alone gives (1, 1).
  if (width && height) {
    const auto w = parse_length(*width);
    const auto h = parse_length(*height);
    if (w && h) return {*w, *h};
  }
  return {1.0f, 1.0f};
}

}  // namespace

std::string display_text(SizeError error) {
  switch (error) {
    case SizeError::NoSvgElement: return "the SVG text holds no svg element";
    case SizeError::BadPngHeader: return "the PNG bytes are not a usable PNG header";
    case SizeError::NotPositive: return "the picture size is not positive";
  }
  return "the picture size cannot be told";
}

std::expected<geom::Vec2, SizeError> image_intrinsic_size(PictureFormat format,
                                                          std::span<const std::uint8_t> bytes) {
  switch (format) {
    case PictureFormat::Png: return png_size(bytes);
    case PictureFormat::Svg: return svg_intrinsic_size(utf8_lossy(bytes));
  }
  // A format outside the enum is reported as a bad PNG header.
  return std::unexpected(SizeError::BadPngHeader);
}

std::expected<geom::Vec2, SizeError> svg_intrinsic_size(std::string_view svg) {
  SvgScanner scanner(svg);
  while (const auto tag = scanner.next()) {
    if (tag->name != "svg") continue;
    const geom::Vec2 size = declared_size(*tag);
    // An infinite or NaN size is as unusable as a negative one.
    const bool usable = size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) &&
                        std::isfinite(size.y);
    if (!usable) return std::unexpected(SizeError::NotPositive);
    return size;
  }
  return std::unexpected(SizeError::NoSvgElement);
}

std::optional<float> parse_length(std::string_view value) {
  const std::string_view trimmed = trim_white_space(value);
  if (trimmed.ends_with('%')) return std::nullopt;
  std::size_t end = 0;
  // Takes the leading run of number characters: "100px" keeps "100", and "2.5em" keeps "2.5e",
  // which parse_f32 refuses.
  while (end < trimmed.size()) {
    const char c = trimmed[end];
    const bool numeric = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' ||
                         c == 'E';
    if (!numeric) break;
    ++end;
  }
  return parse_f32(trimmed.substr(0, end));
}

}  // namespace quernel::paint
