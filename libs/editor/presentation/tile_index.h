#pragma once
// Items filed by the square tiles of cells their boxes cover, per group (a
// scope), so that a refresh finds the wires or the obstacles near a change
// without walking every one of the scope. An answer may hold more than the
// box meets, never less: callers test each item they are handed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/grid.h"

namespace quernel::editor::presentation {

// A closed box of cells.
struct CellBox {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;

  static CellBox of(doc::GridPoint a, doc::GridPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  bool meets(const CellBox& b) const { return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
};

template <class Id>
class TileIndex {
 public:
  // Files the item under the tiles its boxes cover in `group`, forgetting
  // where it was filed before. An item spanning very many tiles is filed as
  // wide: every question in its group hands it out.
  void refile(Id id, std::uint32_t group, std::span<const CellBox> boxes) {
    std::size_t count = 0;
    for (const CellBox& box : boxes) count += tiles_in(box);
    // An item filed under the very tiles it covers now stays where it
    // stands: a refresh refiles many wires that lie as they lay.
    if (const auto it = items_.find(id); it != items_.end() && files_same(it->second, group, boxes, count)) return;
    unfile(id);
    Filed& filed = items_[id];
    filed.group = group;
    if (count > MAX_FILED) {
      filed.wide = true;
      std::vector<Id>& wide = wide_[group];
      filed.wide_at = wide.size();
      wide.push_back(id);
      return;
    }
    for (const CellBox& box : boxes)
      for_tiles(group, box, [&](Key key) {
        if (std::ranges::find(filed.tiles, key, &Spot::key) != filed.tiles.end()) return;
        std::vector<Entry>& at = tiles_[key];
        filed.tiles.push_back({key, at.size()});
        at.push_back({id, filed.tiles.size() - 1});
      });
  }

  // Each list the item stands in gives up its place to the list's last
  // item, whose record says where it went: no list is searched, so a tile
  // that many items share (wires between the same two pins) costs nothing
  // more per item.
  void unfile(Id id) {
    const auto it = items_.find(id);
    if (it == items_.end()) return;
    const Filed& filed = it->second;
    if (filed.wide) {
      const auto list = wide_.find(filed.group);
      std::vector<Id>& ids = list->second;
      const Id last = ids.back();
      ids[filed.wide_at] = last;
      items_.find(last)->second.wide_at = filed.wide_at;
      ids.pop_back();
      if (ids.empty()) wide_.erase(list);
    }
    for (const Spot& spot : filed.tiles) {
      const auto list = tiles_.find(spot.key);
      std::vector<Entry>& entries = list->second;
      const Entry last = entries.back();
      entries[spot.at] = last;
      items_.find(last.id)->second.tiles[last.spot].at = spot.at;
      entries.pop_back();
      if (entries.empty()) tiles_.erase(list);
    }
    items_.erase(it);
  }

  // Hands every item filed in the group under a tile the box meets, and
  // the group's wide items, to f (an item may come more than once); false,
  // handing out nothing, when the box spans too many tiles to ask tile by
  // tile.
  template <class F>
  bool near(std::uint32_t group, const CellBox& box, F&& f) const {
    const auto every = [&](Id id) {
      f(id);
      return false;
    };
    return any_near(group, box, every).has_value();
  }

  // Whether an item `near` would hand out passes the test, asking no more
  // once one does (in a crowded tile the first item that meets a box
  // answers, not the thousands beside it); nothing when the box spans too
  // many tiles to ask tile by tile.
  template <class Test>
  std::optional<bool> any_near(std::uint32_t group, const CellBox& box, Test&& test) const {
    if (tiles_in(box) > MAX_ASKED) return std::nullopt;
    if (const auto it = wide_.find(group); it != wide_.end())
      for (const Id id : it->second)
        if (test(id)) return true;
    return any_tile(group, box, [&](Key key) {
      const auto it = tiles_.find(key);
      return it != tiles_.end() && std::ranges::any_of(it->second, [&](const Entry& entry) { return test(entry.id); });
    });
  }

  // Every item filed in the group under a tile one of the boxes meets, and
  // the group's wide items, each once and ascending; none when a box spans
  // too many tiles to ask tile by tile. Each tile is asked once, however
  // many boxes meet it, so many boxes over the same crowded tiles cost what
  // those tiles hold, not that times the boxes.
  std::optional<std::vector<Id>> near_all(std::uint32_t group, std::span<const CellBox> boxes) const {
    std::vector<std::pair<std::int32_t, std::int32_t>> tiles;
    for (const CellBox& box : boxes) {
      if (tiles_in(box) > MAX_ASKED) return std::nullopt;
      for_tiles(group, box, [&](Key key) { tiles.emplace_back(key.y, key.x); });
    }
    std::ranges::sort(tiles);
    const auto repeated = std::ranges::unique(tiles);
    tiles.erase(repeated.begin(), repeated.end());
    std::vector<Id> out;
    if (boxes.empty()) return out;
    if (const auto it = wide_.find(group); it != wide_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    for (const auto& [y, x] : tiles)
      if (const auto it = tiles_.find(Key{group, x, y}); it != tiles_.end())
        for (const Entry& entry : it->second) out.push_back(entry.id);
    std::ranges::sort(out);
    const auto twice = std::ranges::unique(out);
    out.erase(twice.begin(), twice.end());
    return out;
  }

  void clear() {
    items_.clear();
    tiles_.clear();
    wide_.clear();
  }

 private:
  static constexpr int TILE_SHIFT = 4;  // tiles of 16 x 16 cells
  static constexpr std::size_t MAX_FILED = 256;
  static constexpr std::size_t MAX_ASKED = 1024;

  struct Key {
    std::uint32_t group = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::uint64_t h = (std::uint64_t{k.group} << 32) ^ static_cast<std::uint32_t>(k.x);
      h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.y);
      return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull ^ (h >> 29));
    }
  };
  // A tile an item is filed under, and where in the tile's list it stands.
  struct Spot {
    Key key;
    std::size_t at = 0;
  };
  struct Filed {
    std::uint32_t group = 0;
    bool wide = false;
    std::size_t wide_at = 0;  // where in the group's wide list, when wide
    std::vector<Spot> tiles;
  };
  // An item in a tile's list, and which of its spots that tile is.
  struct Entry {
    Id id;
    std::size_t spot = 0;
  };

  // Whether filing the boxes (covering `count` tiles) in the group would
  // file the item as it stands: as wide again, or under the same tiles in
  // the same order.
  static bool files_same(const Filed& filed, std::uint32_t group, std::span<const CellBox> boxes, std::size_t count) {
    if (filed.group != group || filed.wide != (count > MAX_FILED)) return false;
    if (filed.wide) return true;
    std::size_t seen = 0;
    bool same = true;
    for (const CellBox& box : boxes)
      for_tiles(group, box, [&](Key key) {
        if (!same) return;
        const auto before = filed.tiles.begin() + static_cast<std::ptrdiff_t>(seen);
        if (std::ranges::find(filed.tiles.begin(), before, key, &Spot::key) != before) return;
        same = seen < filed.tiles.size() && filed.tiles[seen].key == key;
        ++seen;
      });
    return same && seen == filed.tiles.size();
  }

  // The tiles a box covers (none when inverted), counted in 64 bits.
  static std::size_t tiles_in(const CellBox& box) {
    if (box.x0 > box.x1 || box.y0 > box.y1) return 0;
    const std::uint64_t w = static_cast<std::uint64_t>((box.x1 >> TILE_SHIFT) - std::int64_t{box.x0 >> TILE_SHIFT}) + 1;
    const std::uint64_t h = static_cast<std::uint64_t>((box.y1 >> TILE_SHIFT) - std::int64_t{box.y0 >> TILE_SHIFT}) + 1;
    return w > MAX_ASKED || h > MAX_ASKED ? MAX_ASKED + 1 : static_cast<std::size_t>(w * h);
  }

  // Calls f for each tile of the box until it answers true; whether it
  // did. The box spans few tiles.
  template <class F>
  static bool any_tile(std::uint32_t group, const CellBox& box, F&& f) {
    if (box.x0 > box.x1 || box.y0 > box.y1) return false;
    for (std::int32_t ty = box.y0 >> TILE_SHIFT; ty <= box.y1 >> TILE_SHIFT; ++ty)
      for (std::int32_t tx = box.x0 >> TILE_SHIFT; tx <= box.x1 >> TILE_SHIFT; ++tx)
        if (f(Key{group, tx, ty})) return true;
    return false;
  }

  // Calls f for each tile of the box; the box spans few tiles.
  template <class F>
  static void for_tiles(std::uint32_t group, const CellBox& box, F&& f) {
    any_tile(group, box, [&](Key key) {
      f(key);
      return false;
    });
  }

  std::unordered_map<Id, Filed> items_;
  std::unordered_map<Key, std::vector<Entry>, KeyHash> tiles_;
  std::unordered_map<std::uint32_t, std::vector<Id>> wide_;
};

}  // namespace quernel::editor::presentation
