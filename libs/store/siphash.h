#pragma once
// SipHash-1-3: one compression round per 8-byte block and three
// finalisation rounds, keyed with two 64-bit words.

#include <cstdint>
#include <span>

namespace quernel::store {

uint64_t siphash13(uint64_t k0, uint64_t k1, std::span<const uint8_t> data);

}  // namespace quernel::store
