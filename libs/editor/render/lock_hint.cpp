/*
 * Builds the coloured padlock picture. padlock_stroke formats an RGBA value as SVG stroke
 * attributes. padlock_picture puts those attributes in place of each white stroke attribute in the
 * fixed SVG text and wraps the result as a new byte payload on every call.
 */
#include "editor/render/lock_hint.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

namespace quernel::editor::render {

const std::string_view PADLOCK_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#ffffff\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
    "<rect x=\"5\" y=\"11\" width=\"14\" height=\"10\" rx=\"2\"/>"
    "<path d=\"M8 11V7a4 4 0 0 1 8 0v4\"/></svg>\n";

std::string padlock_stroke(std::uint32_t rgba) {
  // Red sits in the low byte and alpha in the high one. Opacity is alpha over 255 to three places,
  // so an alpha of 0x80 gives 0.502.
  const unsigned r = rgba & 0xFF;
  const unsigned g = (rgba >> 8) & 0xFF;
  const unsigned b = (rgba >> 16) & 0xFF;
  const unsigned a = (rgba >> 24) & 0xFF;
  return fmt::format("stroke=\"#{:02x}{:02x}{:02x}\" stroke-opacity=\"{:.3f}\"", r, g, b,
                     static_cast<double>(a) / 255.0);
}

paint::Picture padlock_picture(std::uint32_t rgba) {
  constexpr std::string_view white = "stroke=\"#ffffff\"";
  const std::string replacement = padlock_stroke(rgba);
  std::string svg;
  // The replacement is longer than the white attribute it stands in for, so the extra room spares
  // a regrowth for a substitution or so.
  svg.reserve(PADLOCK_SVG.size() + 32);
  std::size_t at = 0;
  while (true) {
    const std::size_t found = PADLOCK_SVG.find(white, at);
    if (found == std::string_view::npos) break;
    svg.append(PADLOCK_SVG.substr(at, found - at));
    svg.append(replacement);
    // The search resumes after the replaced text, so each occurrence is replaced once and copied
    // text is never searched again.
    at = found + white.size();
  }
  svg.append(PADLOCK_SVG.substr(at));
  return paint::Picture{paint::PictureFormat::Svg,
                        std::make_shared<const std::vector<std::uint8_t>>(svg.begin(), svg.end())};
}

}  // namespace quernel::editor::render
