#pragma once
// A text style: a font family and a size in world pixels. The family travels
// with recorded text to the host; the shaper ignores it (a shaper has one face).

#include <memory>
#include <string>
#include <variant>

namespace quernel::paint {

// The host's own proportional face.
struct ProportionalFamily {
  friend bool operator==(ProportionalFamily, ProportionalFamily) = default;
};

// The host's own monospace face.
struct MonospaceFamily {
  friend bool operator==(MonospaceFamily, MonospaceFamily) = default;
};

// A family named by the theme; the name is shared, never copied.
struct NamedFamily {
  std::shared_ptr<const std::string> name;

  friend bool operator==(const NamedFamily& a, const NamedFamily& b) {
    if (a.name == b.name) return true;
    return a.name && b.name && *a.name == *b.name;
  }
};

using FontFamily = std::variant<ProportionalFamily, MonospaceFamily, NamedFamily>;

struct FontSpec {
  FontFamily family;
  float size = 0.0f;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The same family at another size (recordings scale fonts to device pixels).
inline FontSpec with_size(const FontSpec& font, float size) { return {font.family, size}; }

}  // namespace quernel::paint
