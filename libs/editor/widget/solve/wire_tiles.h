#pragma once
// The drawn wires of a scope filed by the square tiles of cells their legs
// pass through, each under its place in the caller's list of wires, so that
// the wires near a box are found without a pass over every wire. Made once
// for a drag's frames.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "editor/presentation/route.h"
#include "router/point.h"

namespace quernel::editor::widget {

class WireTiles {
 public:
  // Files the wire under every tile its edges pass through; a wire whose
  // edges do not run joined from its start anchor to its end anchor (or
  // has none) is near every box.
  void add(std::uint32_t wire, const presentation::RouteGeometry& g);
  // Room for the legs of about this many edges, asked before they are added.
  void reserve(std::size_t edges);
  // Sorts what was added; asked only after.
  void file();
  // Files the wire the same way once the rest are filed (its geometry laid
  // anew), beside where it was filed before: every question looks at these.
  void add_late(std::uint32_t wire, const presentation::RouteGeometry& g);
  std::size_t late_count() const { return late_.size(); }

  // Calls f(wire) for every wire filed under a tile the closed box meets,
  // some more than once; a box over many tiles (or none) asks each wire.
  template <class F>
  void each_near(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, F&& f) const {
    const std::int64_t tx0 = x0 >> SHIFT, tx1 = x1 >> SHIFT, ty0 = y0 >> SHIFT, ty1 = y1 >> SHIFT;
    if (tx1 < tx0 || ty1 < ty0) return;
    if ((tx1 - tx0 + 1) * (ty1 - ty0 + 1) > MAX_ASKED) {
      for (std::uint32_t w = 0; w < wires_; ++w) f(w);
      return;
    }
    for (std::int64_t ty = ty0; ty <= ty1; ++ty) {
      const auto first = std::lower_bound(filed_.begin(), filed_.end(), key(tx0, ty), by_key);
      const std::uint64_t last = key(tx1, ty);
      for (auto at = first; at != filed_.end() && at->key <= last; ++at) f(at->wire);
    }
    for (const std::uint32_t w : wide_) f(w);
    for (const Late& l : late_)
      if ((l.x0 >> SHIFT) <= tx1 && tx0 <= (l.x1 >> SHIFT) && (l.y0 >> SHIFT) <= ty1 && ty0 <= (l.y1 >> SHIFT)) f(l.wire);
  }

  // The same for the box of a leg, grown by `margin` cells.
  template <class F>
  void each_near_leg(router::Point a, router::Point b, std::int64_t margin, F&& f) const {
    each_near(std::int64_t{std::min(a.x.value, b.x.value)} - margin, std::int64_t{std::min(a.y.value, b.y.value)} - margin,
              std::int64_t{std::max(a.x.value, b.x.value)} + margin, std::int64_t{std::max(a.y.value, b.y.value)} + margin,
              f);
  }

 private:
  static constexpr int SHIFT = 4;                // tiles of 16 x 16 cells
  static constexpr std::int64_t MAX_ASKED = 256;  // tiles one question may span
  static constexpr std::int64_t MAX_FILED = 256;  // tiles a leg is filed under, else its wire is wide

  struct Filed {
    std::uint64_t key;  // the tile's row, then its column, each biased to sort as unsigned
    std::uint32_t wire;
  };
  static bool by_key(const Filed& a, std::uint64_t k) { return a.key < k; }
  static std::uint64_t key(std::int64_t tx, std::int64_t ty) {
    // Cells are 32-bit: their tiles fit 28 bits and a bias of 2^31.
    return (static_cast<std::uint64_t>(ty + (std::int64_t{1} << 31)) << 32) |
           static_cast<std::uint64_t>(tx + (std::int64_t{1} << 31));
  }
  void add_leg(std::uint32_t wire, router::Point a, router::Point b);
  // Whether the edges run joined from the start anchor to the end anchor,
  // so that they hold every leg between the corners the wire is drawn with.
  static bool joined(const presentation::RouteGeometry& g);

  struct Late {
    std::uint32_t wire;
    std::int64_t x0, y0, x1, y1;
  };
  std::vector<Filed> filed_;
  std::vector<Late> late_;
  std::vector<std::uint32_t> wide_;  // wires with a leg over too many tiles: near every box
  std::uint32_t wires_ = 0;          // one past the highest wire added
};

}  // namespace quernel::editor::widget
