/*
 * Computes SipHash-1-3 of a byte span: the state is seeded from the keys and the standard
 * constants, each little-endian 8-byte word gets one round, a final word carries the leftover
 * bytes and the length, and three rounds finish.
 */
#include "store/siphash.h"

#include <bit>

namespace quernel::store {
namespace {

struct State {
  uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  // One compression round: the word is XORed into v3 before the round and into v0 after it.
  void compress(uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  }
};

// Short spans leave the high bytes zero; for example, three bytes fill bits 0 to 23.
uint64_t load_le(std::span<const uint8_t> bytes) {
  uint64_t word = 0;
  for (size_t i = 0; i < bytes.size(); ++i) word |= uint64_t{bytes[i]} << (8 * i);
  return word;
}

}  // namespace

uint64_t siphash13(uint64_t k0, uint64_t k1, std::span<const uint8_t> data) {
  State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
          k1 ^ 0x7465646279746573ULL};
  // The length rounded down to whole words: for example, 13 bytes give 8, leaving 5 bytes for the
  // last word.
  const size_t whole = data.size() / 8 * 8;
  for (size_t i = 0; i < whole; i += 8) s.compress(load_le(data.subspan(i, 8)));
  // The last block holds the remaining bytes and the length's low byte on top.
  s.compress(load_le(data.subspan(whole)) | (uint64_t{data.size() & 0xFF} << 56));
  // Flipping v2's low byte begins finalisation.
  s.v2 ^= 0xFF;
  s.round();
  s.round();
  s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace quernel::store
