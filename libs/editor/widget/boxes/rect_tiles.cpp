/*
 * Builds the flat tile table behind RectTiles::any_near as a two-pass counting sort. A first pass
 * finds each rectangle's tile span, grown by one cell, and the common tile bound. Inverted
 * rectangles, and those spanning more than MAX_FILED tiles, go to wide_ instead. Per-tile counts
 * are then turned into starts_ by a prefix sum, and a second pass writes each rectangle's index
 * into items_ under every tile it covers.
 */
#include "editor/widget/boxes/rect_tiles.h"

#include <algorithm>
#include <limits>

#include "router/bucket_order.h"

namespace quernel::editor::widget {

namespace {

// The tiles a rectangle grown by one cell covers.
struct TileSpan {
  std::int64_t x0, y0, x1, y1;
  std::int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

}  // namespace

std::optional<RectTiles> RectTiles::of(std::span<const router::Block> rects) {
  // Items are counted in 32 bits.
  if (rects.size() > std::numeric_limits<std::uint32_t>::max() / MAX_FILED) return std::nullopt;
  RectTiles out;
  std::vector<TileSpan> spans(rects.size());
  std::vector<std::uint8_t> filed(rects.size(), 0);
  std::int64_t lo_x = std::numeric_limits<std::int64_t>::max(), lo_y = lo_x;
  std::int64_t hi_x = std::numeric_limits<std::int64_t>::min(), hi_y = hi_x;
  std::size_t filed_count = 0;
  for (std::size_t k = 0; k < rects.size(); ++k) {
    const router::Block& r = rects[k];
    // 32-bit corners grown by one stay far inside 64 bits.
    const TileSpan s{(std::int64_t{r.x0} - 1) >> SHIFT, (std::int64_t{r.y0} - 1) >> SHIFT,
                     (std::int64_t{r.x1} + 1) >> SHIFT, (std::int64_t{r.y1} + 1) >> SHIFT};
    if (r.x0 > r.x1 || r.y0 > r.y1 || s.count() > MAX_FILED) {
      out.wide_.push_back(static_cast<std::uint32_t>(k));
      continue;
    }
    spans[k] = s;
    filed[k] = 1;
    ++filed_count;
    lo_x = std::min(lo_x, s.x0);
    lo_y = std::min(lo_y, s.y0);
    hi_x = std::max(hi_x, s.x1);
    hi_y = std::max(hi_y, s.y1);
  }
  if (filed_count == 0) {
    // With zero width and height, any_near visits no tile and only hands out wide_.
    out.starts_.assign(1, 0);
    return out;
  }
  out.x0_ = lo_x;
  out.y0_ = lo_y;
  out.width_ = hi_x - lo_x + 1;
  out.height_ = hi_y - lo_y + 1;
  // Each side spans at most 2^28 + 1 tiles: the product fits.
  const std::int64_t tiles = out.width_ * out.height_;
  // Declines the table when router::few_enough_buckets rejects this many tiles for the filed
  // rectangles.
  if (!router::few_enough_buckets(0, tiles - 1, filed_count)) return std::nullopt;

  const std::size_t count = static_cast<std::size_t>(tiles);
  out.starts_.assign(count + 1, 0);
  const auto each_tile = [&](const TileSpan& s, auto&& f) {
    for (std::int64_t ty = s.y0; ty <= s.y1; ++ty)
      for (std::int64_t tx = s.x0; tx <= s.x1; ++tx)
        f(static_cast<std::size_t>((ty - out.y0_) * out.width_ + (tx - out.x0_)));
  };
  for (std::size_t k = 0; k < rects.size(); ++k)
    if (filed[k] != 0) each_tile(spans[k], [&](std::size_t tile) { ++out.starts_[tile + 1]; });
  for (std::size_t t = 0; t < count; ++t) out.starts_[t + 1] += out.starts_[t];
  out.items_.resize(out.starts_[count]);
  // Keeps one write cursor per tile, each starting at its tile's first slot. Items within a tile
  // end up in ascending rectangle order.
  std::vector<std::uint32_t> next(out.starts_.begin(), out.starts_.end() - 1);
  for (std::size_t k = 0; k < rects.size(); ++k)
    if (filed[k] != 0) each_tile(spans[k], [&](std::size_t tile) { out.items_[next[tile]++] = static_cast<std::uint32_t>(k); });
  return out;
}

}  // namespace quernel::editor::widget
