// fuzz-seconds: 20
// Texts come from documents and are untrusted: laying any bytes out in any
// face at any wrap width must neither crash nor read out of bounds, and the
// rows must account for every paragraph.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "base/assert.h"
#include "paint/text.h"
#include "text/shaper.h"

namespace {

using quernel::text::Shaper;

const Shaper& shaper(std::size_t face) {
  static const std::array<Shaper, 4> shapers{*Shaper::create(0), *Shaper::create(1),
                                             *Shaper::create(2), *Shaper::create(3)};
  return shapers[face % shapers.size()];
}

float wrap_width(std::uint8_t code) {
  switch (code) {
    case 255: return quernel::paint::WorldPx::UNBOUNDED;
    case 254: return std::numeric_limits<float>::quiet_NaN();
    case 253: return -1.0f;
    default: return static_cast<float>(code) * 2.0f;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Shaper& s = shaper(data[0]);
  const float wrap = wrap_width(data[1]);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  s.clear_cache();
  const quernel::paint::Layout layout = s.layout(text, {quernel::paint::MonospaceFamily{}, 15.0f}, wrap);

  // One row ends each paragraph but the last with a newline flag.
  const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  const auto flagged = static_cast<std::size_t>(std::count_if(
      layout.rows.begin(), layout.rows.end(), [](const auto& row) { return row.newline; }));
  QUERNEL_ASSERT(!layout.rows.empty() && flagged == feeds, "one flagged row ends each paragraph but the last");
  // A second request is served from the cache, unchanged.
  QUERNEL_ASSERT(s.layout(text, {quernel::paint::MonospaceFamily{}, 15.0f}, wrap) == layout,
                 "a cached layout is unchanged");
  return 0;
}
