#pragma once
// A random 64-bit number naming one opened document while it stays open. A
// cut records the nonce of the document it came from, so that a paste back
// into that same document can recognise it.

#include <cstdint>
#include <string>

namespace quernel::store {

struct DocumentNonce {
  uint64_t value = 0;

  // A fresh nonce: SipHash-1-3 under the thread's hash keys over the next
  // value of a process-wide counter of opened documents. Two nonces
  // coincide only by chance.
  static DocumentNonce mint();

  friend bool operator==(DocumentNonce, DocumentNonce) = default;
};

// "DocumentNonce(123)".
std::string debug_text(DocumentNonce nonce);

}  // namespace quernel::store
