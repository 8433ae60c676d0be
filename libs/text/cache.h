#pragma once
// Layouts already made by one shaper, keyed exactly on the text, the font
// size and the wrap width (bit patterns, not float comparison). The family
// is not part of the key: a shaper has one face. Bounded by clearing the
// whole map when it is full instead of evicting entry by entry.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "paint/font_spec.h"
#include "paint/text.h"

namespace quernel::text {

class LayoutCache {
 public:
  // Storing into a map of this many entries or more empties it first.
  static constexpr std::size_t CAPACITY = 4096;

  const paint::Layout* get(std::string_view text, const paint::FontSpec& font, float wrap) const;
  // Stores a layout, replacing one under the same key.
  void put(std::string_view text, const paint::FontSpec& font, float wrap, paint::Layout layout);

  std::size_t size() const { return map_.size(); }
  void clear() { map_.clear(); }

 private:
  struct KeyView {
    std::string_view text;
    std::uint32_t size_bits;
    std::uint32_t wrap_bits;
  };
  struct Key {
    std::string text;
    std::uint32_t size_bits;
    std::uint32_t wrap_bits;
    operator KeyView() const { return {text, size_bits, wrap_bits}; }
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(KeyView k) const {
      const std::size_t h = std::hash<std::string_view>{}(k.text);
      const std::uint64_t bits = std::uint64_t{k.size_bits} << 32 | k.wrap_bits;
      return h ^ (bits * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    }
    std::size_t operator()(const Key& k) const { return (*this)(KeyView(k)); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(KeyView a, KeyView b) const {
      return a.size_bits == b.size_bits && a.wrap_bits == b.wrap_bits && a.text == b.text;
    }
  };
  static KeyView key(std::string_view text, const paint::FontSpec& font, float wrap) {
    return {text, std::bit_cast<std::uint32_t>(font.size), std::bit_cast<std::uint32_t>(wrap)};
  }

  std::unordered_map<Key, paint::Layout, Hash, Equal> map_;
};

}  // namespace quernel::text
