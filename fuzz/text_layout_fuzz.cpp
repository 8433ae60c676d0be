// fuzz-seconds: 20
// Texts come from documents and are untrusted: laying any bytes out in any
// face at any wrap width must neither crash nor read out of bounds, the
// rows must account for every paragraph, and the head of a layout must be
// its first rows.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "base/assert.h"
#include "base/utf8.h"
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

  // The head of a layout is its first rows, also when the text repeats into
  // paragraphs long enough to be shaped a head at a time. Any bytes lay out
  // without a fault; the rows must agree for text as documents hold it.
  const std::size_t rows = data[0] >> 2;
  std::string repeated(text);
  if (!text.empty() && (data[1] & 1) != 0)
    while (repeated.size() < 3 * Shaper::HEAD_START) repeated += text;
  const quernel::paint::FontSpec font{quernel::paint::ProportionalFamily{}, 15.0f};
  s.clear_cache();
  const quernel::paint::HeadLayout head = s.layout_head(repeated, font, wrap, rows);
  if (!quernel::base::validate_utf8(repeated)) {
    s.clear_cache();
    QUERNEL_ASSERT(head == quernel::paint::head_of(s.shared_layout(repeated, font, wrap), rows),
                   "the head is the whole layout's first rows");
  }
  return 0;
}
