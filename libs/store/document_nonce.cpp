/*
 * Mints document nonces by hashing the little-endian bytes of a process-wide open counter with
 * SipHash-1-3 under the calling thread's keys, and formats nonces for debugging.
 */
#include "store/document_nonce.h"

#include <array>
#include <atomic>

#include <fmt/format.h>

#include "store/hash_keys.h"
#include "store/siphash.h"

namespace quernel::store {
namespace {

// Documents opened in this process so far.
std::atomic<uint64_t> opened{0};

}  // namespace

DocumentNonce DocumentNonce::mint() {
  // Each take moves the thread's first key on by one, so two mints on one thread never hash under
  // the same key pair.
  const HashKeys keys = take_thread_hash_keys();
  // Relaxed order suffices: only the uniqueness of each counter value matters, not its ordering
  // against other memory.
  const uint64_t n = opened.fetch_add(1, std::memory_order_relaxed);
  std::array<uint8_t, 8> bytes{};
  // The bytes are little-endian; for example, n = 1 gives 01 followed by seven zero bytes.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
  return DocumentNonce{siphash13(keys.k0, keys.k1, bytes)};
}

std::string debug_text(DocumentNonce nonce) { return fmt::format("DocumentNonce({})", nonce.value); }

}  // namespace quernel::store
