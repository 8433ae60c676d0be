// fuzz-seconds: 30
// fuzz-flags: -max_len=131072 -len_control=0
// The document-file reader on arbitrary text: it returns a document or a
// failure whose span lies within the text, and never crashes, hangs or reads
// out of bounds. A document that reads builds its creating commit without
// trouble, whatever its references name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/assert.h"
#include "doc/creating_commit.h"
#include "store/document_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = quernel::store::document_file::parse(text, "fuzz.json");
  if (!parsed) {
    const auto& span = parsed.error().span;
    QUERNEL_ASSERT(span.offset <= size && span.offset + span.length <= size, "the failure span lies within the text");
    QUERNEL_ASSERT(parsed.error().src.text == text, "the failure carries the text");
    return 0;
  }
  // Dangling references are allowed here; the fold refuses them, never crashes.
  if (const auto commit = quernel::doc::creating_commit(*parsed, "Load")) {
    (void)quernel::doc::Document().try_apply(*commit);
  }
  return 0;
}
