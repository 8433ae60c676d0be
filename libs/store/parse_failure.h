#pragma once
// Why a document text did not read: the reader's message with its line and
// column, the byte span it points at, and the named source text, ready for
// a host to show as a diagnostic.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/display.h"

namespace quernel::store {

// A byte range of the source text: one byte, or none at the text's end.
struct SourceSpan {
  size_t offset = 0;
  size_t length = 0;
  friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

// The text a failure points into, under the name its caller gave.
struct NamedSource {
  std::string name;
  std::string text;
  friend bool operator==(const NamedSource&, const NamedSource&) = default;
};

struct [[nodiscard]] ParseFailure {
  // "... at line L column C".
  std::string message;
  SourceSpan span;
  NamedSource src;
  // What the text is instead, and the call that opens it, where the reader
  // knows (a clipboard envelope); empty otherwise. Kept apart from the
  // message, which is the reader's own.
  std::string note{};
  friend bool operator==(const ParseFailure&, const ParseFailure&) = default;
};

// The message, as a host shows it beside the span (render_diagnostic adds
// the note).
std::string display_text(const ParseFailure& failure);

// The span of the byte at line `line` (from 1), column `column` (the bytes
// of that line through the byte): clamped to the text's end, where it is
// empty. Column 0 names the line's first byte.
SourceSpan span_at(std::string_view text, size_t line, size_t column);

}  // namespace quernel::store
