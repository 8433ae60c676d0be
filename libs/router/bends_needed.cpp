#include "router/bends_needed.h"

#include <array>
#include <cstddef>

namespace quernel::router {

namespace {

// Only the signs of what remains to travel matter in the open plane, where
// a run may have any length: sign + 1 indexes them.
constexpr int SIGNS = 3;
constexpr int HEADINGS = 5;  // the four directions and None
constexpr int FAR = 100;     // unreachable

using Table = std::array<std::array<std::array<std::array<std::int8_t, SIGNS>, SIGNS>, HEADINGS>, 16>;

// The signs of what remains on an axis after a run of any positive length
// towards increasing (`up`) or decreasing coordinates, as a bit set over
// sign + 1.
int after_run(int remaining, bool up) {
  // Running up lowers what remains (goal - position).
  if (up) return remaining > 0 ? 0b111 : 0b001;
  return remaining < 0 ? 0b111 : 0b100;
}

int bends_between(Direction from, Direction to) {
  if (from == Direction::None || from == to) return 0;
  return to == opposite(from) ? 2 : 1;
}

// Fewest bends from every heading and remaining signs, found by relaxing
// until nothing changes (a few rounds over 36 states).
Table make_table() {
  Table table{};
  for (int set = 0; set < 16; ++set) {
    const int arrivals = set == 0 ? ALL_DIRECTIONS : set;
    // need[h][sx][sy]: bends still needed, moving in h with those signs left,
    // not yet at the end.
    std::array<std::array<std::array<int, SIGNS>, SIGNS>, HEADINGS> need{};
    for (auto& h : need) {
      for (auto& row : h) row.fill(FAR);
    }
    for (bool changed = true; changed;) {
      changed = false;
      for (int h = 0; h < HEADINGS; ++h) {
        for (int sx = -1; sx <= 1; ++sx) {
          for (int sy = -1; sy <= 1; ++sy) {
            int best = need[h][sx + 1][sy + 1];
            for (int m = 0; m < 4; ++m) {
              const auto move = static_cast<Direction>(m);
              const int turn = bends_between(static_cast<Direction>(h), move);
              const bool horizontal = move == Direction::Right || move == Direction::Left;
              const bool up = move == Direction::Right || move == Direction::Down;
              const int outcomes = after_run(horizontal ? sx : sy, up);
              for (int o = -1; o <= 1; ++o) {
                if ((outcomes & (1 << (o + 1))) == 0) continue;
                const int nx = horizontal ? o : sx;
                const int ny = horizontal ? sy : o;
                const bool arrived = nx == 0 && ny == 0 && (arrivals & direction_bit(move)) != 0;
                const int rest = arrived ? 0 : need[m][nx + 1][ny + 1];
                if (turn + rest < best) best = turn + rest;
              }
            }
            if (best < need[h][sx + 1][sy + 1]) {
              need[h][sx + 1][sy + 1] = best;
              changed = true;
            }
          }
        }
      }
    }
    for (int h = 0; h < HEADINGS; ++h) {
      for (int sx = 0; sx < SIGNS; ++sx) {
        for (int sy = 0; sy < SIGNS; ++sy) table[set][h][sx][sy] = static_cast<std::int8_t>(need[h][sx][sy]);
      }
    }
  }
  return table;
}

// Per set of arrivals, per heading and sign code; standing at the end needs nothing.
using FlatTable = std::array<std::array<std::int8_t, HEADINGS * SIGN_CODES>, 16>;

FlatTable make_flat_table() {
  const Table table = make_table();
  FlatTable flat{};
  for (std::size_t set = 0; set < 16; ++set) {
    for (int h = 0; h < HEADINGS; ++h) {
      for (int sx = -1; sx <= 1; ++sx) {
        for (int sy = -1; sy <= 1; ++sy) {
          flat[set][static_cast<std::size_t>(h * SIGN_CODES + sign_code(sx, sy))] =
              sx == 0 && sy == 0 ? std::int8_t{0} : table[set][static_cast<std::size_t>(h)][sx + 1][sy + 1];
        }
      }
    }
  }
  return flat;
}

const FlatTable& flat_table() {
  static const FlatTable table = make_flat_table();
  return table;
}

}  // namespace

int min_turns(Direction dir, std::int64_t dx, std::int64_t dy, DirectionSet arrivals) {
  return turns_by_sign(arrivals)[static_cast<std::size_t>(index_of(dir) * SIGN_CODES + sign_code(dx, dy))];
}

const std::int8_t* turns_by_sign(DirectionSet arrivals) { return flat_table()[arrivals & ALL_DIRECTIONS].data(); }

}  // namespace quernel::router
