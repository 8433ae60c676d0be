/*
 * Maps a face index from 0 to 3 to its embedded font bytes, and gives nothing for any other index.
 */
#include "paint/font.h"

namespace quernel::paint::font {

std::optional<std::span<const std::uint8_t>> face(std::size_t index) {
  switch (index) {
    case 0: return ROBOTO;
    case 1: return FORUM;
    case 2: return IOSEVKA;
    case 3: return EXCALIFONT;
    default: return std::nullopt;
  }
}

}  // namespace quernel::paint::font
