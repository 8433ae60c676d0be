#include "store/hash_keys.h"

#include <random>

namespace quernel::store {
namespace {

uint64_t random_word(std::random_device& source) {
  // random_device yields 32 bits per call.
  return (uint64_t{source()} << 32) | source();
}

HashKeys draw_keys() {
  std::random_device source;
  return HashKeys{random_word(source), random_word(source)};
}

}  // namespace

HashKeys take_thread_hash_keys() {
  thread_local HashKeys keys = draw_keys();
  const HashKeys taken = keys;
  keys.k0 += 1;  // unsigned: wraps
  return taken;
}

}  // namespace quernel::store
