#pragma once
// The router benchmarks' sample grid: n x n blocks of 8 x 8 cells at a pitch
// of 16 cells inside one enclosing block, each with inputs b0, b1 on the
// west side and outputs s, c on the east side, n input ports on the west
// boundary and n output ports on the east boundary, wired row by row. The
// geometry is made here directly, as the drawing layer would hand it to the
// router of the enclosing block's interior.

#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "router/builder.h"

namespace quernel::bench_sample {

using namespace quernel::router;

constexpr float CELL = 15.0f;

struct Rect {
  float x0, y0, x1, y1;
};

struct Wire {
  Point start;
  Point end;
};

struct Scope {
  RouterNGBuilder builder;
  std::vector<Wire> wires;  // in route order
};

inline std::int32_t to_cell(float px) { return quernel::base::saturating_round<std::int32_t>(px / CELL); }

inline Rect cells_rect(int x, int y, int w, int h) {
  return Rect{static_cast<float>(x) * CELL, static_cast<float>(y) * CELL, static_cast<float>(x + w) * CELL,
              static_cast<float>(y + h) * CELL};
}

// The pin's zero-cost seed, one cell further out than its anchor.
inline void seed_pin(RouterNGBuilder& b, const Rect& shape, float ax, float ay) {
  const float cx = (shape.x0 + shape.x1) * 0.5f;
  const float px = ax >= cx ? ax + CELL : ax - CELL;
  b.seeds.push_back(ChannelSeed{to_cell(px), to_cell(ay), Cost{0}, false});
}

inline Scope make_scope(int n) {
  Scope scope;
  RouterNGBuilder& b = scope.builder;
  const auto grid_block = [](int r, int c) { return cells_rect(16 * c, 16 * r, 8, 8); };
  // Anchors of the grid blocks' pins: b0, b1 west slots 0, 1; s, c east slots 0, 1.
  const auto west = [](const Rect& r, int slot) { return Point{CoordX{to_cell(r.x0 - CELL)}, CoordY{to_cell(r.y0 + 30.0f + 45.0f * static_cast<float>(slot))}}; };
  const auto east = [](const Rect& r, int slot) { return Point{CoordX{to_cell(r.x1 + CELL)}, CoordY{to_cell(r.y0 + 30.0f + 45.0f * static_cast<float>(slot))}}; };

  // Child blocks in id order, each with its pins' seeds.
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const Rect rect = grid_block(r, c);
      b.add_block(rect.x0, rect.y0, rect.x1, rect.y1);
      for (int slot = 0; slot < 2; ++slot) {
        seed_pin(b, rect, rect.x0 - CELL, rect.y0 + 30.0f + 45.0f * static_cast<float>(slot));
      }
      for (int slot = 0; slot < 2; ++slot) {
        seed_pin(b, rect, rect.x1 + CELL, rect.y0 + 30.0f + 45.0f * static_cast<float>(slot));
      }
    }
  }
  // Then the scope's ports: inputs attach on their right end, outputs on their left.
  std::vector<Point> in_anchor;
  std::vector<Point> out_anchor;
  for (int i = 0; i < n; ++i) {
    const Rect port = cells_rect(-9, 16 * i, 4, 2);
    b.add_block(port.x0, port.y0, port.x1, port.y1);
    seed_pin(b, port, port.x1 + CELL, port.y0 + CELL);
    in_anchor.push_back(point(to_cell(port.x1 + CELL), to_cell(port.y0 + CELL)));
  }
  for (int i = 0; i < n; ++i) {
    const Rect port = cells_rect(16 * n - 3, 16 * i, 4, 2);
    b.add_block(port.x0, port.y0, port.x1, port.y1);
    seed_pin(b, port, port.x0 - CELL, port.y0 + CELL);
    out_anchor.push_back(point(to_cell(port.x0 - CELL), to_cell(port.y0 + CELL)));
  }

  // Wires in creation order.
  const auto next = [n](int r) { return (r + 1) % n; };
  for (int r = 0; r < n; ++r) {
    scope.wires.push_back({in_anchor[r], west(grid_block(r, 0), 0)});
    scope.wires.push_back({in_anchor[r], west(grid_block(next(r), 0), 1)});
  }
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c + 1 < n; ++c) {
      scope.wires.push_back({east(grid_block(r, c), 0), west(grid_block(r, c + 1), 0)});
      scope.wires.push_back({east(grid_block(r, c), 0), west(grid_block(r, c + 1), 1)});
    }
  }
  for (int r = 0; r < n; ++r) scope.wires.push_back({east(grid_block(r, n - 1), 0), out_anchor[r]});
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) scope.wires.push_back({east(grid_block(r, c), 1), west(grid_block(next(r), c), 1)});
  }
  return scope;
}

}  // namespace quernel::bench_sample
