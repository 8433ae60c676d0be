// fuzz-seconds: 20
// Strict Base64 on arbitrary text: whatever decodes encodes back to the very
// same text, and refusals point inside the text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/assert.h"
#include "doc/base64.h"

// Two round trips on each input: text that decodes must encode back to exactly that text, so the
// decoder accepts only one spelling for any given bytes; and the input's own bytes, encoded then
// decoded, must come back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = quernel::doc::decode_base64(text);
  if (decoded) {
    QUERNEL_ASSERT(quernel::doc::encode_base64(*decoded) == text, "an accepted text encodes back to itself");
  } else {
    using Kind = quernel::doc::Base64Error::Kind;
    const auto& error = decoded.error();
    const bool names_a_byte = error.kind == Kind::InvalidSymbol || error.kind == Kind::InvalidLastSymbol;
    // Only refusals of a particular symbol carry an offset and byte to check: the offset must fall
    // inside the input and the recorded byte must be the one found there. Other error kinds pass
    // unchecked.
    QUERNEL_ASSERT(!names_a_byte || (error.offset < size && data[error.offset] == error.byte),
                   "a refused symbol names its byte and offset");
  }
  const auto encoded = quernel::doc::encode_base64(std::span<const uint8_t>(data, size));
  const auto back = quernel::doc::decode_base64(encoded);
  QUERNEL_ASSERT(back && *back == std::vector<uint8_t>(data, data + size), "any bytes survive a round trip");
  return 0;
}
