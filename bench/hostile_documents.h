#pragma once
// Hand-made hostile documents shared by the benchmarks that open them: one
// wire of many corners zigzagging down a column between two blocks, one
// block holding many pins, one per row, and two tall blocks joined by many
// parallel wires.

#include <string>
#include <string_view>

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

}  // namespace quernel::bench_sample
