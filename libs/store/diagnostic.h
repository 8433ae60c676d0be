#pragma once
// A ParseFailure as a person reads it, in the form compilers use:
//
//   drawing.json:7:61: invalid type: string "7", expected an unsigned 32-bit integer
//       "b2": {"parent": "b1", "rect": {"size": {"w": 8, "h": "7"}}}
//                                                               ^
//
// The first line names the source, the line (from 1) and the column (from
// 1, counted in characters, not bytes) of the span, then the reader's
// message without its own " at line L column C" suffix (which counts
// bytes). The second line echoes the source line, and the third puts a
// caret under the span's character.

#include <cstddef>
#include <string>

#include "store/parse_failure.h"

namespace quernel::store {

// Characters of context echoed on either side of the span. A longer line
// (a document written on one line, say) is cut to this much around the
// span, each cut side marked with "...".
inline constexpr std::size_t DIAGNOSTIC_CONTEXT = 60;

// Where a span falls for a reader of the text: line and column from 1,
// the column counting characters (an ill-formed UTF-8 byte counts as one).
struct SourcePosition {
  std::size_t line = 1;
  std::size_t column = 1;
  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

SourcePosition position_of(const NamedSource& src, SourceSpan span);

// Three lines, each ending with a line feed:
//   "name:line:column: message", the echoed line, the caret line;
// then, for a failure with a note, a fourth: "note: {note}".
// The echoed line keeps its tabs, and the caret line repeats each tab of
// the echo before the caret (every other character becomes one blank), so
// the caret stands under the span whatever tab width the reader's terminal
// uses. A carriage return ending the line is dropped and ill-formed UTF-8
// is echoed as U+FFFD, so the diagnostic is always valid UTF-8. A span at
// the text's end puts the caret just past the last line's last character.
// Wide characters (two terminal cells) still count one blank.
std::string render_diagnostic(const ParseFailure& failure);

}  // namespace quernel::store
