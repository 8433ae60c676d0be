#pragma once
// The calling thread's random hash keys: a pair of 64-bit words drawn once
// per thread from the platform's random source. Each take raises the
// thread's first key by one afterwards (wrapping), so no two keyed hashers
// made on one thread share a key pair.

#include <cstdint>

namespace quernel::store {

struct HashKeys {
  uint64_t k0 = 0;
  uint64_t k1 = 0;
};

HashKeys take_thread_hash_keys();

}  // namespace quernel::store
