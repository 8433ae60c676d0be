#pragma once
// A picture payload as drawing passes it to the host: its format and its
// bytes, shared (documents keep one copy per asset).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quernel::paint {

enum class PictureFormat : std::uint8_t {
  Svg,  // UTF-8 SVG text
  Png,
};

struct Picture {
  PictureFormat format = PictureFormat::Svg;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;

  std::span<const std::uint8_t> data() const {
    return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
  }
  // Equal format and equal bytes (not the same copy).
  friend bool operator==(const Picture& a, const Picture& b) {
    if (a.format != b.format) return false;
    const auto x = a.data();
    const auto y = b.data();
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
  }
};

}  // namespace quernel::paint
