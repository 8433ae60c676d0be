#include "paint/font.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quernel::paint::font {
namespace {

// The first four bytes of an OpenType file: TrueType outlines or CFF ("OTTO").
bool is_font_file(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12) return false;
  return std::memcmp(bytes.data(), "\x00\x01\x00\x00", 4) == 0 ||
         std::memcmp(bytes.data(), "OTTO", 4) == 0;
}

TEST(Font, FourEmbeddedFacesByIndex) {
  const std::span<const std::uint8_t> faces[] = {ROBOTO, FORUM, IOSEVKA, EXCALIFONT};
  for (std::size_t i = 0; i < FACE_COUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(is_font_file(faces[i]));
    const auto by_index = face(i);
    ASSERT_TRUE(by_index);
    EXPECT_EQ(by_index->data(), faces[i].data());
  }
  EXPECT_EQ(ROBOTO.size(), 305608u);  // the file unchanged
  EXPECT_FALSE(face(4));
  EXPECT_FALSE(face(255));
  EXPECT_FALSE(face(static_cast<std::size_t>(-1)));
}

}  // namespace
}  // namespace quernel::paint::font
