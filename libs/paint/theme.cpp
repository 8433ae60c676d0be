/*
 * Builds the compiled-in theme once: six fonts sharing one never-freed family name, a table of 85
 * role entries each pairing an opacity with a palette index, and a dark sixteen-colour palette.
 * resolve turns a role into a premultiplied colour through its entry, and color into a renderer
 * Color. Both treat role 84 and every value past it as no colour before the table is read.
 */
#include "paint/theme.h"

#include <memory>
#include <string>

namespace quernel::paint {
namespace {

constexpr std::size_t index_of(ColorRole role) { return static_cast<std::size_t>(role); }

// Roles at or past NONE (84) count as no colour, so no value of the 8-bit enum up to 255 indexes
// past the 85-entry table.
constexpr bool is_no_colour(ColorRole role) { return index_of(role) >= index_of(role::NONE); }

// The stock family's name lives as long as the program, so a font naming it
// holds it without a count: copying the font into each text op of a big
// scene, and letting the op go, then takes no atomic step (each also waits
// for the stores before it). Never freed, so no op can outlive it.
std::shared_ptr<const std::string> stock_family_name() {
  static const std::string* const name = new std::string("Canvas");
  // The aliasing constructor with an empty owner gives a pointer with no control block. Its
  // use_count is 0, copies do no counting, and the string is never deleted.
  return std::shared_ptr<const std::string>(std::shared_ptr<const void>(), name);
}

Theme make_stock() {
  Theme theme;
  const auto canvas = stock_family_name();
  // Sizes by font index: title, type, pin name, pin type, tag, route label.
  const std::array<float, FONT_COUNT> sizes{15.0f, 12.75f, 13.5f, 9.0f, 11.25f, 12.0f};
  for (std::size_t i = 0; i < FONT_COUNT; ++i) {
    theme.fonts[i] = FontSpec{NamedFamily{canvas}, sizes[i]};
    theme.font_sizes[i] = sizes[i];
  }
  // Entry k belongs to role k. For example, role 17 is palette 1 at 0.35, which resolve
  // premultiplies to rgba(16, 18, 27, 89). Entry 84 is never read.
  theme.roles = {{
      {1.0f, 1},   {1.0f, 13},  {1.0f, 11},  {1.0f, 2},   {1.0f, 10},  // 0..4
      {1.0f, 10},  {1.0f, 9},   {1.0f, 10},  {1.0f, 4},   {1.0f, 8},   // 5..9
      {1.0f, 9},   {1.0f, 10},  {1.0f, 11},  {1.0f, 12},  {1.0f, 13},  // 10..14
      {1.0f, 14},  {1.0f, 15},  {0.35f, 1},  {1.0f, 3},   {1.0f, 6},   // 15..19
      {1.0f, 11},  {1.0f, 7},   {0.3f, 11},  {1.0f, 10},  {1.0f, 15},  // 20..24
      {1.0f, 15},  {1.0f, 5},   {1.0f, 11},  {1.0f, 8},   {1.0f, 12},  // 25..29
      {1.0f, 4},   {1.0f, 4},   {1.0f, 2},   {1.0f, 15},  {0.2f, 4},   // 30..34
      {1.0f, 8},   {0.55f, 10}, {1.0f, 15},  {1.0f, 13},  {1.0f, 7},   // 35..39
      {1.0f, 0},   {0.5f, 11},  {1.0f, 11},  {1.0f, 11},  {1.0f, 12},  // 40..44
      {1.0f, 7},   {1.0f, 13},  {0.1f, 15},  {1.0f, 13},  {1.0f, 13},  // 45..49
      {1.0f, 7},   {1.0f, 11},  {1.0f, 0},   {0.6f, 2},   {0.3f, 4},   // 50..54
      {0.7f, 9},   {0.6f, 8},   {1.0f, 7},   {1.0f, 7},   {1.0f, 11},  // 55..59
      {1.0f, 10},  {1.0f, 8},   {1.0f, 4},   {0.28f, 9},  {1.0f, 9},   // 60..64
      {1.0f, 0},   {1.0f, 7},   {1.0f, 0},   {1.0f, 5},   {1.0f, 0},   // 65..69
      {1.0f, 13},  {1.0f, 11},  {1.0f, 9},   {1.0f, 14},  {1.0f, 12},  // 70..74
      {1.0f, 0},   {1.0f, 4},   {1.0f, 7},   {1.0f, 5},   {1.0f, 0},   // 75..79
      {1.0f, 7},   {0.4f, 13},  {1.0f, 4},   {1.0f, 7},   {1.0f, 5},   // 80..84
  }};
  theme.palette.dark = true;
  theme.palette.colors = {{
      {0x22, 0x24, 0x36, 0xff}, {0x2f, 0x33, 0x4d, 0xff}, {0x3b, 0x42, 0x61, 0xff},
      {0x54, 0x5c, 0x7e, 0xff}, {0x82, 0x8b, 0xb8, 0xff}, {0xc8, 0xd3, 0xf5, 0xff},
      {0xd5, 0xdb, 0xf5, 0xff}, {0xe6, 0xea, 0xfe, 0xff}, {0xff, 0x75, 0x7f, 0xff},
      {0xff, 0x96, 0x6c, 0xff}, {0xff, 0xc7, 0x77, 0xff}, {0xc3, 0xe8, 0x8d, 0xff},
      {0x86, 0xe1, 0xfc, 0xff}, {0x82, 0xaa, 0xff, 0xff}, {0xc0, 0x99, 0xff, 0xff},
      {0xc5, 0x3b, 0x53, 0xff},
  }};
  return theme;
}

}  // namespace

Theme Theme::stock() {
  // Made on the first call, as a function-local static; each call returns a copy of it.
  static const Theme theme = make_stock();
  return theme;
}

std::uint32_t Theme::resolve(ColorRole role) const {
  // Checked before indexing, so roles 84 to 255 return 0 without touching the table.
  if (is_no_colour(role)) return 0;
  const RoleEntry entry = roles[index_of(role)];
  return paint::resolve(palette, Color{entry.palette_index, entry.opacity});
}

Color Theme::color(ColorRole role, float alpha) const {
  if (is_no_colour(role)) return Color{NO_PALETTE_INDEX, alpha};
  const RoleEntry entry = roles[index_of(role)];
  // The caller's alpha scales the role's opacity; role 17 at 0.5 gives palette 1 at 0.175. For no
  // colour the index is NO_PALETTE_INDEX and the alpha passes through unscaled.
  return Color{entry.palette_index, entry.opacity * alpha};
}

}  // namespace quernel::paint
