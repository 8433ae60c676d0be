#pragma once
// Closed boxes of cells and lists of them with their common bound: where a
// change of the document can reach the wires drawn around it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/numeric.h"
#include "doc/grid.h"
#include "editor/presentation/route.h"
#include "editor/presentation/tile_index.h"
#include "router/block.h"

namespace quernel::editor::widget {

// A closed box of cells.
struct Box : presentation::CellBox {
  static Box of(doc::GridPoint a, doc::GridPoint b) { return {CellBox::of(a, b)}; }
  static Box of(const router::Block& r) {
    return {{std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)}};
  }
  Box grown(std::int32_t by) const {
    const auto at = [](std::int32_t v, std::int32_t d) {
      return base::saturating_narrow<std::int32_t>(std::int64_t{v} + d);
    };
    return {{at(x0, -by), at(y0, -by), at(x1, by), at(y1, by)}};
  }
  void add(const Box& b) {
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
  }
  bool holds(doc::GridPoint p) const { return x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1; }
};

// Boxes with their common bound, for quick rejection. Once they are many,
// a question goes through an index of the tiles they cover, so that it
// costs the boxes near it rather than all of them: the changed wires of a
// scope asked of every wire near them cost what meets, not their product.
struct Boxes {
  std::vector<Box> boxes;
  std::optional<Box> bound;

  void add(const Box& b) {
    boxes.push_back(b);
    if (index_) file(boxes.size() - 1);
    if (bound) {
      bound->add(b);
    } else {
      bound = b;
    }
  }
  void add_edges(const presentation::RouteGeometry& g) {
    for (const auto& [id, e] : g.edges) add(Box::of(e.start, e.end));
  }
  bool meets(const Box& b) const {
    if (!bound || !bound->meets(b)) return false;
    return any_near(b, [&](const Box& x) { return x.meets(b); });
  }
  bool meets_edges(const presentation::RouteGeometry& g) const {
    return std::any_of(g.edges.begin(), g.edges.end(),
                       [&](const auto& entry) { return meets(Box::of(entry.second.start, entry.second.end)); });
  }
  bool holds(doc::GridPoint p) const {
    if (!bound || !bound->holds(p)) return false;
    return any_near(Box::of(p, p), [&](const Box& x) { return x.holds(p); });
  }

 private:
  // From this many boxes on, questions go through the index.
  static constexpr std::size_t INDEXED_FROM = 64;

  void file(std::size_t at) const {
    const presentation::CellBox cells = boxes[at];
    index_->refile(at, 0, std::span(&cells, 1));
  }

  // Whether a box near `b` passes the test; every box is tested when the
  // index cannot answer for a box as wide as `b`.
  template <class Test>
  bool any_near(const Box& b, Test&& test) const {
    if (boxes.size() >= INDEXED_FROM) {
      if (!index_) {
        index_.emplace();
        for (std::size_t at = 0; at < boxes.size(); ++at) file(at);
      }
      if (const std::optional<bool> found = index_->any_near(0, b, [&](std::size_t at) { return test(boxes[at]); }))
        return *found;
    }
    return std::any_of(boxes.begin(), boxes.end(), test);
  }

  // Built by the first question once the boxes are many, kept up by `add`.
  mutable std::optional<presentation::TileIndex<std::size_t>> index_;
};

}  // namespace quernel::editor::widget
