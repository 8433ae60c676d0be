#pragma once
// The drawn wires of a scope filed by the square tiles of cells their legs
// pass through, each under its place in the caller's list of wires, so that
// the wires near a box are found without a pass over every wire. Made once
// for a drag's frames.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "editor/presentation/route.h"
#include "router/point.h"

namespace quernel::editor::widget {

class WireTiles {
 public:
  // Files every wire drawn (by its place in `drawn`; none where null) under
  // every tile its edges pass through; a wire whose edges do not run joined
  // from its start anchor to its end anchor (or has none), or with a leg
  // over too many tiles, is near every box. Whatever was filed before,
  // late ones too, is forgotten.
  void file(std::span<const presentation::RouteGeometry* const> drawn);
  // Files the wire the same way once the rest are filed (its geometry laid
  // anew), beside where it was filed before: every question looks at these.
  void add_late(std::uint32_t wire, const presentation::RouteGeometry& g);
  std::size_t late_count() const { return late_.size(); }

  // Calls f(wire) for every wire filed under a tile the closed box meets,
  // some more than once; a box over many tiles (or none) asks each wire.
  template <class F>
  void each_near(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, F&& f) const {
    const std::int64_t tx0 = x0 >> shift_, tx1 = x1 >> shift_, ty0 = y0 >> shift_, ty1 = y1 >> shift_;
    if (tx1 < tx0 || ty1 < ty0) return;
    if ((tx1 - tx0 + 1) * (ty1 - ty0 + 1) > MAX_ASKED) {
      for (std::uint32_t w = 0; w < wires_; ++w) f(w);
      return;
    }
    // The grid's tiles the box meets.
    const std::int64_t cx0 = std::max(tx0, tx0_), cx1 = std::min(tx1, tx0_ + width_ - 1);
    const std::int64_t cy0 = std::max(ty0, ty0_), cy1 = std::min(ty1, ty0_ + height_ - 1);
    for (std::int64_t ty = cy0; ty <= cy1; ++ty) {
      const auto row = static_cast<std::size_t>((ty - ty0_) * width_);
      for (std::int64_t tx = cx0; tx <= cx1; ++tx) {
        const std::size_t tile = row + static_cast<std::size_t>(tx - tx0_);
        for (std::uint32_t at = starts_[tile]; at < starts_[tile + 1]; ++at) f(filed_[at]);
      }
    }
    for (const std::uint32_t w : wide_) f(w);
    for (const Late& l : late_)
      if ((l.x0 >> shift_) <= tx1 && tx0 <= (l.x1 >> shift_) && (l.y0 >> shift_) <= ty1 && ty0 <= (l.y1 >> shift_))
        f(l.wire);
  }

  // The same for the box of a leg, grown by `margin` cells.
  template <class F>
  void each_near_leg(router::Point a, router::Point b, std::int64_t margin, F&& f) const {
    each_near(std::int64_t{std::min(a.x.value, b.x.value)} - margin, std::int64_t{std::min(a.y.value, b.y.value)} - margin,
              std::int64_t{std::max(a.x.value, b.x.value)} + margin, std::int64_t{std::max(a.y.value, b.y.value)} + margin,
              f);
  }

 private:
  static constexpr int SHIFT = 4;                // tiles of 16 x 16 cells, or larger where the wires lie far apart
  static constexpr std::int64_t MAX_ASKED = 256;  // tiles one question may span
  static constexpr std::int64_t MAX_FILED = 256;  // tiles a leg is filed under, else its wire is wide

  // Whether the edges run joined from the start anchor to the end anchor,
  // so that they hold every leg between the corners the wire is drawn with.
  static bool joined(const presentation::RouteGeometry& g);

  struct Late {
    std::uint32_t wire;
    std::int64_t x0, y0, x1, y1;
  };
  int shift_ = SHIFT;
  // The grid of tiles, row by row from (tx0_, ty0_); each tile's wires,
  // ascending, from `starts_[tile]` in `filed_`, the last tile's followed
  // by one more start.
  std::int64_t tx0_ = 0, ty0_ = 0, width_ = 0, height_ = 0;
  std::vector<std::uint32_t> starts_ = {0};
  std::vector<std::uint32_t> filed_;
  std::vector<Late> late_;
  std::vector<std::uint32_t> wide_;  // wires near every box, ascending
  std::uint32_t wires_ = 0;          // one past the highest wire filed
};

}  // namespace quernel::editor::widget
