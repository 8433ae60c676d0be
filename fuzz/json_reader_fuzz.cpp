// fuzz-seconds: 30
// The JSON reader on arbitrary text: skipping and walking the same text agree
// on success and on where they fail, and whatever reads writes back to text
// that reads the same again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/assert.h"
#include "json/reader.h"
#include "json/writer.h"

namespace {

using quernel::json::Reader;
using quernel::json::Type;
using quernel::json::Writer;

// Walks one value with the pull interface and writes it back compactly.
// Returns the text written, or none when the reader refused.
std::optional<std::string> rewrite(Reader& reader) {
  Writer writer;
  std::vector<bool> in_object;  // the containers open, innermost last
  std::string_view key;
  for (;;) {
    const auto type = reader.peek();
    if (!type) return std::nullopt;
    switch (*type) {
      case Type::Object:
        if (!reader.begin_object("a map")) return std::nullopt;
        writer.begin_object();
        in_object.push_back(true);
        break;
      case Type::Array:
        if (!reader.begin_array("a sequence")) return std::nullopt;
        writer.begin_array();
        in_object.push_back(false);
        break;
      case Type::String: {
        const auto text = reader.read_string("a string");
        if (!text) return std::nullopt;
        writer.string(*text);
        break;
      }
      default: {
        const auto raw = reader.skip_raw();
        if (!raw) return std::nullopt;
        writer.raw(*raw);
      }
    }
    for (;;) {
      if (in_object.empty()) return writer.take();
      const bool more = in_object.back() ? reader.next_key(key) : reader.next_element();
      if (reader.failed()) return std::nullopt;
      if (more) {
        if (in_object.back()) writer.key(key);
        break;
      }
      if (in_object.back()) {
        writer.end_object();
      } else {
        writer.end_array();
      }
      in_object.pop_back();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Reader skipping(text);
  const bool skipped = skipping.skip() && skipping.end_of_text();
  Reader walking(text);
  const auto written = rewrite(walking);
  const bool walked = written && walking.end_of_text();
  QUERNEL_ASSERT(skipped == walked, "skipping and walking accept the same texts");
  if (!skipped) {
    QUERNEL_ASSERT(skipping.error().offset == walking.error().offset, "skipping and walking refuse at one offset");
    QUERNEL_ASSERT(skipping.error().offset <= text.size(), "a refusal lies within the text");
    return 0;
  }
  Reader again(*written);
  const auto rewritten = rewrite(again);
  QUERNEL_ASSERT(rewritten && *rewritten == *written, "a written text reads and writes back the same");
  return 0;
}
