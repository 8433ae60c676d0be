#pragma once
// Hand-made hostile documents shared by the benchmarks that open them: one
// wire of many corners zigzagging down a column between two blocks, one
// block holding many pins, one per row, two tall blocks joined by many
// parallel wires, chains of nested scopes each holding a wired pair, one
// block holding many, and many blocks with an icon each.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "doc/asset.h"
#include "doc/hash.h"
#include "doc/shared_bytes.h"

namespace quernel::bench_sample {

// Two blocks side by side, for the shapes that need a block or a wire.
inline constexpr std::string_view TWO_BLOCKS =
    R"("blocks":{"b1":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":4}}},)"
    R"("b2":{"rect":{"top_left":{"x":40,"y":4},"size":{"w":8,"h":4}}}},)";

// `count` entries made by `entry(k)`, k = 1 to count, comma-separated.
template <class Entry>
void append_list(std::string& out, int count, Entry&& entry) {
  for (int k = 1; k <= count; ++k) {
    if (k > 1) out += ',';
    entry(k);
  }
}

// The two blocks and a wire from b1's East pin p1 to b2's pin p2 through
// `corners` corners zigzagging down one column.
inline std::string long_wire_document(int corners) {
  std::string out = "{\"version\":3,";
  out += TWO_BLOCKS;
  out += R"("pins":{"p1":{"owner":"b1","name":"a","slot":{"side":"East"},"dir":"Output"},)"
         R"("p2":{"owner":"b2","name":"b"}},"routes":{"r1":{"from":"p1","to":"p2","waypoints":[)";
  append_list(out, corners, [&](int k) {
    const int x = 20 + k / 2 % 2 * 5;
    out += "{\"pos\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(5 + k / 2) + "}}";
  });
  out += "]}}}";
  return out;
}

// The two blocks, b1 holding `pins` West pins, one per row, and `b1_height`
// cells high when given (as stored, else the short block of TWO_BLOCKS);
// no wire. With `port_bodies` each pin's port stands inside b1 in a column
// of its own rows; else every body is the stored default.
inline std::string pins_on_a_block_document(int pins, int b1_height = 0, bool port_bodies = false) {
  std::string out = "{\"version\":3,";
  if (b1_height > 0) {
    out += R"("blocks":{"b1":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":)" + std::to_string(b1_height) +
           R"(}}},"b2":{"rect":{"top_left":{"x":40,"y":4},"size":{"w":8,"h":4}}}},)";
  } else {
    out += TWO_BLOCKS;
  }
  out += R"("pins":{)";
  append_list(out, pins, [&](int k) {
    out += "\"p" + std::to_string(k) + R"(":{"owner":"b1","name":"n","slot":{"side":"West","offset":)" +
           std::to_string(k) + "}";
    if (port_bodies)
      out += R"(,"rect":{"top_left":{"x":4,"y":)" + std::to_string(3 * k) + R"(},"size":{"w":4,"h":2}})";
    out += "}";
  });
  out += "}}";
  return out;
}

// Two blocks `wires` slots high side by side, b1 with an East pin on each
// slot, b2 with a West pin on each, and wire rK from b1's pin of slot K-1
// to b2's, each storing one corner on its straight row between them.
inline std::string parallel_wires_document(int wires) {
  const std::string height = std::to_string(3 * wires + 1);
  std::string out = R"({"version":3,"blocks":{"b1":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":)" +
                    height + R"(}}},"b2":{"rect":{"top_left":{"x":40,"y":4},"size":{"w":8,"h":)" + height +
                    R"(}}}},"pins":{)";
  // b1's pins are p1..pN, b2's pN+1..p2N.
  append_list(out, 2 * wires, [&](int k) {
    const bool east = k <= wires;
    out += "\"p" + std::to_string(k) + R"(":{"owner":")" + (east ? "b1" : "b2") + R"(","name":"n","slot":{"side":")" +
           (east ? "East" : "West") + R"(","offset":)" + std::to_string(east ? k - 1 : k - 1 - wires) + "}}";
  });
  out += R"(},"routes":{)";
  // A slot's row: the block's top cell (4), two cells down to the first
  // row, three cells a slot.
  append_list(out, wires, [&](int k) {
    out += "\"r" + std::to_string(k) + R"(":{"from":"p)" + std::to_string(k) + R"(","to":"p)" +
           std::to_string(wires + k) + R"(","waypoints":[{"pos":{"x":25,"y":)" + std::to_string(6 + 3 * (k - 1)) +
           "}}]}";
  });
  out += "}}";
  return out;
}

// Scopes in chains of `CHAIN_DEPTH` nested blocks from the root down, each
// scope holding two blocks joined by a wire (a's East pin to b's West pin,
// one stored corner on its straight row) and, but the deepest, the next
// block of its chain. Scope block s (1 to `scopes`) stands in s - 1 unless
// it heads a chain; its pair are blocks scopes + 2s - 1 and scopes + 2s,
// their pins 2s - 1 and 2s, the wire s.
inline constexpr int CHAIN_DEPTH = 100;

inline std::string nested_chains_document(int scopes) {
  const auto id = [](char kind, int k) { return "\"" + std::string(1, kind) + std::to_string(k) + "\""; };
  const auto rect = [](int x, int y) {
    return R"("rect":{"top_left":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
           R"(},"size":{"w":8,"h":4}})";
  };
  std::string out = R"({"version":3,"blocks":{)";
  append_list(out, scopes, [&](int s) {
    const int chain = (s - 1) / CHAIN_DEPTH;
    const bool head = (s - 1) % CHAIN_DEPTH == 0;
    out += id('b', s) + ":{";
    if (head) {
      out += rect(2 + 12 * (chain % 100), 12 + 6 * (chain / 100));
    } else {
      out += R"("parent":)" + id('b', s - 1) + "," + rect(2, 12);
    }
    out += "}," + id('b', scopes + 2 * s - 1) + R"(:{"parent":)" + id('b', s) + "," + rect(2, 2) + "}," +
           id('b', scopes + 2 * s) + R"(:{"parent":)" + id('b', s) + "," + rect(30, 2) + "}";
  });
  out += R"(},"pins":{)";
  append_list(out, scopes, [&](int s) {
    out += id('p', 2 * s - 1) + R"(:{"owner":)" + id('b', scopes + 2 * s - 1) +
           R"(,"name":"o","slot":{"side":"East"},"dir":"Output"},)" + id('p', 2 * s) + R"(:{"owner":)" +
           id('b', scopes + 2 * s) + R"(,"name":"i"})";
  });
  out += R"(},"routes":{)";
  append_list(out, scopes, [&](int s) {
    out += id('r', s) + R"(:{"owner":)" + id('b', s) + R"(,"from":)" + id('p', 2 * s - 1) + R"(,"to":)" +
           id('p', 2 * s) + R"(,"waypoints":[{"pos":{"x":20,"y":4}}]})";
  });
  out += "}}";
  return out;
}

// The deepest scope of the chain in the middle of a nested-chains
// document: its path from the root.
inline std::vector<int> middle_chain_path(int scopes) {
  const int chains = (scopes + CHAIN_DEPTH - 1) / CHAIN_DEPTH;
  const int first = (chains / 2) * CHAIN_DEPTH + 1;
  std::vector<int> path;
  for (int s = first; s <= scopes && s < first + CHAIN_DEPTH; ++s) path.push_back(s);
  return path;
}

// One block b1 at the root holding `blocks` blocks b2 onwards, in rows of
// a thousand.
inline std::string closed_block_document(int blocks) {
  std::string out = R"({"version":3,"blocks":{"b1":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":4}}},)";
  append_list(out, blocks, [&](int k) {
    out += "\"b" + std::to_string(k + 1) + R"(":{"parent":"b1","rect":{"top_left":{"x":)" +
           std::to_string(10 * ((k - 1) % 1000)) + R"(,"y":)" + std::to_string(6 * ((k - 1) / 1000)) +
           R"(},"size":{"w":8,"h":4}}})";
  });
  out += "}}";
  return out;
}

// Free pixels in a document's fixed-point values.
inline std::string frac(std::int64_t px) { return std::to_string(px * (std::int64_t{1} << 24)); }

// The picture of `icons_document`'s icons, in the JSON string of its asset.
inline constexpr std::string_view ICON_SVG =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16'/></svg>";

// `blocks` blocks at the root in rows of 300, no pin and no wire, each
// with an icon of the one picture `svg` (ICON_SVG unless given).
inline std::string icons_document(int blocks, const std::string& svg = std::string(ICON_SVG)) {
  const std::string hash = doc::hex_text(doc::Asset::svg(doc::SharedBytes::copy_of(svg)).hash().bytes);
  std::string out = "{\"version\":3,\"blocks\":{";
  append_list(out, blocks, [&](int k) {
    const int x = k % 300 * 12;
    const int y = k / 300 * 8;
    out += "\"b" + std::to_string(k) + R"(":{"rect":{"top_left":{"x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + R"(},"size":{"w":8,"h":4}},"icon":{"asset":")" + hash + R"(","rect":{"top_left":{"x":)" +
           frac(15 * x + 30) + R"(,"y":)" + frac(15 * y + 15) + R"(},"size":{"w":)" + frac(30) + R"(,"h":)" + frac(30) +
           "}}}}";
  });
  out += R"(},"assets":{")" + hash + R"(":{"svg":")" + svg + "\"}}}";
  return out;
}

}  // namespace quernel::bench_sample
