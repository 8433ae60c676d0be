/*
 * Tests nonce minting across two threads, the key step made by each take, and the provenance line.
 */
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "store/document_nonce.h"
#include "store/hash_keys.h"
#include "store/provenance.h"

namespace quernel::store {
namespace {

TEST(DocumentNonce, EveryMintDiffers) {
  std::set<uint64_t> seen;
  for (int i = 0; i < 100; ++i) seen.insert(DocumentNonce::mint().value);
  std::vector<uint64_t> other(50);
  // The worker thread draws its own thread keys; all 150 nonces, 100 from this thread and 50 from
  // the worker, must be distinct for the set to hold 150.
  std::thread worker([&] {
    for (auto& value : other) value = DocumentNonce::mint().value;
  });
  worker.join();
  seen.insert(other.begin(), other.end());
  EXPECT_EQ(seen.size(), 150u);
  EXPECT_EQ(debug_text(DocumentNonce{123}), "DocumentNonce(123)");
}

TEST(HashKeys, EachTakeRaisesTheFirstKeyByOne) {
  const HashKeys first = take_thread_hash_keys();
  const HashKeys second = take_thread_hash_keys();
  EXPECT_EQ(second.k0, first.k0 + 1);
  // Only the first key moves; the second stays as drawn.
  EXPECT_EQ(second.k1, first.k1);
}

TEST(Provenance, LineNamesTheRevisionAndTheSource) {
  Provenance provenance;
  provenance.name = "motor-controller";
  provenance.rev = 23;
  EXPECT_EQ(provenance.line(), "Rev 23 of motor-controller");
  // A default provenance has rev 0 and an empty name.
  EXPECT_EQ(Provenance{}.line(), "Rev 0 of ");
}

}  // namespace
}  // namespace quernel::store
