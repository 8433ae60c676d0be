/*
 * Checks siphash13 against known vectors for 8-byte inputs, and checks that changing either key
 * word or dropping a byte changes the hash.
 */
#include "store/siphash.h"

#include <array>

#include <gtest/gtest.h>

namespace quernel::store {
namespace {

// Produces little-endian bytes, the same layout mint feeds its counter in.
std::array<uint8_t, 8> le_bytes(uint64_t n) {
  std::array<uint8_t, 8> bytes{};
  for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
  return bytes;
}

TEST(SipHash13, MatchesTheKnownVectors) {
  constexpr uint64_t k0 = 0x0706050403020101ULL;
  constexpr uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
  EXPECT_EQ(siphash13(k0, k1, le_bytes(0)), 0xa7afe2f70a9cb4afULL);
  EXPECT_EQ(siphash13(k0, k1, le_bytes(1)), 0x692970d01b75ceedULL);
}

TEST(SipHash13, EveryKeyWordAndByteCounts) {
  const auto data = le_bytes(7);
  const uint64_t base = siphash13(1, 2, data);
  EXPECT_NE(siphash13(2, 2, data), base);
  EXPECT_NE(siphash13(1, 3, data), base);
  // The dropped byte of 7 is zero, yet the hash still changes, because the length enters the last
  // word.
  EXPECT_NE(siphash13(1, 2, std::span(data).first(7)), base);
}

}  // namespace
}  // namespace quernel::store
