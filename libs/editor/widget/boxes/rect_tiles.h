#pragma once
// Rectangles filed by the square tiles of cells they come within one cell
// of, so that the rectangles near a short leg are found without a pass over
// every rectangle of its row or column. Made once for a solve's fixed set of
// rectangles, in flat arrays: the presentation's `TileIndex` files items one
// by one for a refresh to move them, which costs more to fill.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "router/block.h"

namespace quernel::editor::widget {

class RectTiles {
 public:
  // None when a table of the tiles they spread over would take more than a
  // few slots per rectangle.
  static std::optional<RectTiles> of(std::span<const router::Block> rects);

  // Hands f(k) every rectangle k whose box, grown by one cell, meets the
  // closed box [x0, x1] x [y0, y1] (others may come too, some more than
  // once) until f returns true; whether one did. None, asking nothing, when
  // the box spans too many tiles to ask them one by one.
  template <class F>
  std::optional<bool> any_near(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, F&& f) const {
    const std::int64_t qx0 = x0 >> SHIFT, qy0 = y0 >> SHIFT, qx1 = x1 >> SHIFT, qy1 = y1 >> SHIFT;
    if ((qx1 - qx0 + 1) * (qy1 - qy0 + 1) > MAX_ASKED) return std::nullopt;
    for (const std::uint32_t k : wide_)
      if (f(k)) return true;
    const std::int64_t tx0 = std::max(qx0, x0_), tx1 = std::min(qx1, x0_ + width_ - 1);
    const std::int64_t ty0 = std::max(qy0, y0_), ty1 = std::min(qy1, y0_ + height_ - 1);
    for (std::int64_t ty = ty0; ty <= ty1; ++ty) {
      for (std::int64_t tx = tx0; tx <= tx1; ++tx) {
        const std::size_t tile = static_cast<std::size_t>((ty - y0_) * width_ + (tx - x0_));
        for (std::uint32_t i = starts_[tile]; i < starts_[tile + 1]; ++i)
          if (f(items_[i])) return true;
      }
    }
    return false;
  }

 private:
  static constexpr int SHIFT = 4;                 // tiles of 16 x 16 cells
  static constexpr std::int64_t MAX_ASKED = 64;   // tiles one question may span
  static constexpr std::int64_t MAX_FILED = 64;   // tiles a rectangle is filed under, else it is wide

  std::int64_t x0_ = 0;  // the table's first tile column and row, and its size in tiles
  std::int64_t y0_ = 0;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  std::vector<std::uint32_t> starts_;  // per tile, row by row, its first item; then one past the last
  std::vector<std::uint32_t> items_;
  // Inverted rectangles and those reaching over many tiles: handed out for
  // every question.
  std::vector<std::uint32_t> wide_;
};

}  // namespace quernel::editor::widget
