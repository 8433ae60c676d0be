// The widest advances and the row heights the faces are bounded by
// (paint/font.h) hold for the embedded faces: no glyph is wider, the widest
// is reached, no text laid out on one line passes its characters times the
// widest of all, and no unwrapped text is taller than its lines times the
// tallest row.

#include <hb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/utf8.h"
#include "paint/font.h"
#include "text/shaper.h"

namespace quernel::text {
namespace {

// One embedded face opened in HarfBuzz at one unit per font unit.
struct Face {
  hb_blob_t* blob;
  hb_face_t* face;
  hb_font_t* font;
  unsigned upem;

  explicit Face(std::size_t index) {
    const auto bytes = *paint::font::face(index);
    blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                          HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face = hb_face_create(blob, 0);
    font = hb_font_create(face);
    upem = hb_face_get_upem(face);
    hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face() {
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
};

// A face's widest glyph advance in ems, and a character drawn with it when
// the character map names one.
struct Widest {
  float em = 0.0f;
  char32_t ch = 0;
};

Widest widest_of(std::size_t face) {
  const Face opened(face);
  hb_font_t* font = opened.font;
  const unsigned upem = opened.upem;
  hb_position_t most = 0;
  for (unsigned g = 0; g < hb_face_get_glyph_count(opened.face); ++g) most = std::max(most, hb_font_get_glyph_h_advance(font, g));
  Widest out{static_cast<float>(most) / static_cast<float>(upem), 0};
  hb_set_t* chars = hb_set_create();
  hb_face_collect_unicodes(opened.face, chars);
  for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb_set_next(chars, &c);) {
    hb_codepoint_t g = 0;
    if (hb_font_get_nominal_glyph(font, c, &g) && hb_font_get_glyph_h_advance(font, g) == most) {
      out.ch = static_cast<char32_t>(c);
      break;
    }
  }
  hb_set_destroy(chars);
  return out;
}

// Every pair of ASCII characters shaped in the face, each as wide as the
// widest: the most a pair takes over twice the ASCII bound, in ems.
float ascii_pair_excess(std::size_t face) {
  const Face opened(face);
  hb_font_t* font = opened.font;
  const unsigned upem = opened.upem;
  hb_buffer_t* buffer = hb_buffer_create();
  float excess = -1.0f;
  for (std::uint32_t a = 1; a < 128; ++a)
    for (std::uint32_t b = 1; b < 128; ++b) {
      hb_buffer_clear_contents(buffer);
      const std::uint32_t pair[] = {a, b};
      hb_buffer_add_utf32(buffer, pair, 2, 0, 2);
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(font, buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
      hb_position_t width = 0;
      for (unsigned i = 0; i < count; ++i) width += positions[i].x_advance;
      excess = std::max(excess, static_cast<float>(width) / static_cast<float>(upem) -
                                    2.0f * paint::font::WIDEST_ASCII_ADVANCE_EM);
    }
  hb_buffer_destroy(buffer);
  return excess;
}

TEST(WidestAdvance, BoundsEveryAsciiPairOfEachFace) {
  float most = -1.0f;
  for (std::size_t face = 0; face < paint::font::FACE_COUNT; ++face) {
    const float excess = ascii_pair_excess(face);
    EXPECT_LE(excess, 0.0f) << "face " << face;
    most = std::max(most, excess);
  }
  // The bound is reached: "@@" in Roboto.
  EXPECT_NEAR(most, 0.0f, 1e-4f);
}

TEST(WidestAdvance, BoundsEveryGlyphOfEachFace) {
  for (std::size_t face = 0; face < paint::font::FACE_COUNT; ++face) {
    SCOPED_TRACE(face);
    const Widest widest = widest_of(face);
    EXPECT_FLOAT_EQ(widest.em, paint::font::WIDEST_ADVANCE_EM[face]);
    EXPECT_LE(paint::font::WIDEST_ADVANCE_EM[face], paint::font::WIDEST_ADVANCE_EM_ANY_FACE);
    EXPECT_NE(widest.ch, 0u) << "a character draws the widest glyph";
  }
}

// Each face's widest character, runs of wide Latin letters, ligatures,
// combining marks and characters the faces lack, laid out in every face.
TEST(WidestAdvance, NoLineIsWiderThanItsCharactersAtTheWidest) {
  std::string widest_run;
  for (std::size_t face = 0; face < paint::font::FACE_COUNT; ++face)
    for (int i = 0; i < 20; ++i) base::append_utf8(widest_run, widest_of(face).ch);
  const std::string texts[] = {
      widest_run, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@",
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
      "MWMWMW@@@%%%\u00C6\u0152\u2014\u2116",
      "ffi ffl fi fl AV To Wa", "e\u0301\u0302\u0303 a\u0308\u0304 \u01D5\u1E9B\u0344",
      "\u6F22\u5B57 \u0627\u0644\u0639\u0631\u0628\u064A\u0629 \U0001F600", "\u2E3B\u2E3A\u2E3B\u2167\u052A",
  };
  const paint::FontSpec font{paint::ProportionalFamily{}, 15.0f};
  for (std::size_t face = 0; face < paint::font::FACE_COUNT; ++face) {
    const auto shaper = Shaper::create(face);
    ASSERT_TRUE(shaper);
    for (const std::string& text : texts) {
      float ems = 0.0f;
      for (std::size_t at = 0; at < text.size(); at += base::decode_utf8(text, at).length)
        ems += base::decode_utf8(text, at).ch < 0x80 ? paint::font::WIDEST_ASCII_ADVANCE_EM
                                                     : paint::font::WIDEST_ADVANCE_EM_ANY_FACE;
      const float width = shaper->layout(text, font, paint::WorldPx::UNBOUNDED).size.x;
      EXPECT_LE(width, ems * font.size) << "face " << face << ": " << text;
    }
  }
}

TEST(TallestRow, IsEachFacesRowAndBoundsEveryUnwrappedText) {
  const paint::FontSpec font{paint::ProportionalFamily{}, 12.0f};
  const std::string texts[] = {"", "x", "\n", "a\nb\n\nc", "\u00C5\u0301g\nQ\u0327y\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW"};
  for (std::size_t face = 0; face < paint::font::FACE_COUNT; ++face) {
    SCOPED_TRACE(face);
    const auto shaper = Shaper::create(face);
    ASSERT_TRUE(shaper);
    EXPECT_FLOAT_EQ(shaper->metrics().line_height(1.0f), paint::font::ROW_HEIGHT_EM[face]);
    EXPECT_LE(paint::font::ROW_HEIGHT_EM[face], paint::font::TALLEST_ROW_EM_ANY_FACE);
    for (const std::string& text : texts) {
      const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
      EXPECT_LE(shaper->layout(text, font, paint::WorldPx::UNBOUNDED).size.y,
                lines * paint::font::TALLEST_ROW_EM_ANY_FACE * font.size)
          << text;
    }
  }
}

}  // namespace
}  // namespace quernel::text
