// fuzz-seconds: 25
// The clipboard envelope reader on arbitrary text: it never crashes, hangs
// or reads out of bounds, and whatever it accepts writes back to text that
// reads as the very same clipboard, or writes nothing (an SVG payload given
// as bytes need not be UTF-8).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/edit/clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quernel::editor::edit::Clipboard;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto clipboard = Clipboard::from_json(text);
  if (!clipboard) return 0;
  const auto written = clipboard->to_json();
  if (!written) return 0;
  const auto again = Clipboard::from_json(*written);
  if (!again || *again != *clipboard) std::abort();
  // The writer's text is a fixed point.
  if (again->to_json() != written) std::abort();
  return 0;
}
