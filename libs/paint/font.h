#pragma once
// The four OpenType faces compiled into the engine (assets/fonts), each a
// whole font file. A shaper is made for one face, chosen by its index.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quernel::paint::font {

extern const std::span<const std::uint8_t> ROBOTO;      // 0: proportional sans-serif
extern const std::span<const std::uint8_t> FORUM;       // 1: display serif
extern const std::span<const std::uint8_t> IOSEVKA;     // 2: monospace
extern const std::span<const std::uint8_t> EXCALIFONT;  // 3: hand-drawn style

inline constexpr std::size_t FACE_COUNT = 4;

// The face with that index, or nothing outside 0 to 3.
std::optional<std::span<const std::uint8_t>> face(std::size_t index);

}  // namespace quernel::paint::font
