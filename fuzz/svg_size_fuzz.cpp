// fuzz-seconds: 30
// Picture payloads are untrusted: measuring any bytes as SVG or PNG must
// neither crash, read out of bounds nor hang, and a size it reports must be
// positive and finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "base/assert.h"
#include "paint/picture_size.h"
#include "paint/svg_scanner.h"

namespace {

void check(const std::expected<quernel::geom::Vec2, quernel::paint::SizeError>& size) {
  if (!size) return;
  QUERNEL_ASSERT(size->x > 0.0f && size->y > 0.0f && std::isfinite(size->x) && std::isfinite(size->y),
                 "a reported size is positive and finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quernel::paint;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  check(image_intrinsic_size(PictureFormat::Svg, bytes));
  check(image_intrinsic_size(PictureFormat::Png, bytes));
  check(svg_intrinsic_size(text));  // raw bytes, not decoded first

  // Every tag the scanner hands out lies within the text.
  SvgScanner scanner(text);
  while (const auto tag = scanner.next()) {
    QUERNEL_ASSERT(tag->name.data() >= text.data() && tag->name.data() + tag->name.size() <= text.data() + size,
                   "a tag lies within the text");
  }
  (void)parse_length(text);
  return 0;
}
