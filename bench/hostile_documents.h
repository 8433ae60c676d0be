#pragma once
// Hand-made hostile documents shared by the benchmarks that open them: one
// wire of many corners zigzagging down a column between two blocks, and one
// block holding many pins, one per row.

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

}  // namespace quernel::bench_sample
