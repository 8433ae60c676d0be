#pragma once
// The four OpenType faces compiled into the engine (assets/fonts), each a
// whole font file. A shaper is made for one face, chosen by its index.

#include <array>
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

// The widest advance of any glyph of each face, in ems (font units over
// units per em), and the widest of the four: Roboto's three-em dash. Then
// the widest an ASCII character (0 to 127) takes in any face, kerning with
// its neighbours included: Roboto's "@". The text library's tests hold
// them to the faces.
inline constexpr std::array<float, FACE_COUNT> WIDEST_ADVANCE_EM = {4368.0f / 2048.0f, 1.123f, 1.0f, 1.054f};
inline constexpr float WIDEST_ADVANCE_EM_ANY_FACE = 4368.0f / 2048.0f;
inline constexpr float WIDEST_ASCII_ADVANCE_EM = 1839.0f / 2048.0f;

// The height of one row of each face, in ems ((ascent - descent + line
// gap) over units per em, as layout takes it), and the tallest of the four:
// Iosevka's. A text laid out without wrapping is one row per line.
inline constexpr std::array<float, FACE_COUNT> ROW_HEIGHT_EM = {2400.0f / 2048.0f, 1.104f, 1.25f, 1.15f};
inline constexpr float TALLEST_ROW_EM_ANY_FACE = 1.25f;

// The face with that index, or nothing outside 0 to 3.
std::optional<std::span<const std::uint8_t>> face(std::size_t index);

}  // namespace quernel::paint::font
