#include "store/parse_failure.h"

#include <algorithm>

namespace quernel::store {

std::string display_text(const ParseFailure& failure) { return failure.message; }

SourceSpan span_at(std::string_view text, size_t line, size_t column) {
  // The start of the line: the bytes of every line before it, each line
  // running through its line feed, stopping at the text's end.
  size_t start = 0;
  for (size_t l = 1; l < line && start < text.size(); ++l) {
    const size_t feed = text.find('\n', start);
    start = feed == std::string_view::npos ? text.size() : feed + 1;
  }
  // Saturating, so that no column can carry the offset round.
  size_t offset = start;
  if (column > 0) offset = column - 1 > text.size() - start ? text.size() : start + column - 1;
  offset = std::min(offset, text.size());
  return SourceSpan{.offset = offset, .length = offset < text.size() ? size_t{1} : size_t{0}};
}

}  // namespace quernel::store
