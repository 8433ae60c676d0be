#include "store/diagnostic.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.h"

namespace quernel::store {
namespace {

constexpr std::string_view ELLIPSIS = "...";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits at the front of the text: how many.
std::size_t leading_digits(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && is_digit(text[n])) ++n;
  return n;
}

// The message less the reader's " at line L column C" suffix, which the
// first line of the diagnostic says again in characters.
std::string_view without_position(std::string_view message) {
  constexpr std::string_view AT_LINE = " at line ";
  constexpr std::string_view COLUMN = " column ";
  const std::size_t at = message.rfind(AT_LINE);
  if (at == std::string_view::npos) return message;
  std::string_view rest = message.substr(at + AT_LINE.size());
  const std::size_t line_digits = leading_digits(rest);
  if (line_digits == 0 || !rest.substr(line_digits).starts_with(COLUMN)) return message;
  rest = rest.substr(line_digits + COLUMN.size());
  const std::size_t column_digits = leading_digits(rest);
  if (column_digits == 0 || column_digits != rest.size()) return message;
  return message.substr(0, at);
}

// The start of the line holding the byte at `offset` (at most the text's size).
std::size_t line_start(std::string_view text, std::size_t offset) {
  if (offset == 0) return 0;
  const std::size_t feed = text.rfind('\n', offset - 1);
  return feed == std::string_view::npos ? 0 : feed + 1;
}

// The line from its start to its line feed or the text's end, less a
// carriage return that ends it.
std::string_view line_at(std::string_view text, std::size_t start) {
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(start, end - start);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

SourcePosition position_of(const NamedSource& src, SourceSpan span) {
  const std::string_view text = src.text;
  const std::size_t offset = std::min(span.offset, text.size());
  const std::size_t start = line_start(text, offset);
  SourcePosition position;
  position.line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
  // Characters that end at or before the offset; one that the offset falls
  // inside is the span's own.
  for (std::size_t i = start; i < offset;) {
    const std::size_t length = base::decode_utf8(text, i).length;
    if (i + length > offset) break;
    i += length;
    ++position.column;
  }
  return position;
}

std::string render_diagnostic(const ParseFailure& failure) {
  const std::string_view text = failure.src.text;
  const SourcePosition position = position_of(failure.src, failure.span);
  const std::string_view line = line_at(text, line_start(text, std::min(failure.span.offset, text.size())));

  std::vector<char32_t> chars;
  for (std::size_t i = 0; i < line.size();) {
    const base::Decoded decoded = base::decode_utf8(line, i);
    chars.push_back(decoded.ch);
    i += decoded.length;
  }
  const std::size_t caret = std::min(position.column - 1, chars.size());
  const std::size_t from = caret > DIAGNOSTIC_CONTEXT ? caret - DIAGNOSTIC_CONTEXT : 0;
  const std::size_t to = std::min(chars.size(), caret + DIAGNOSTIC_CONTEXT + 1);

  std::string out = fmt::format("{}:{}:{}: {}\n", failure.src.name, position.line, position.column,
                                without_position(failure.message));
  if (from > 0) out += ELLIPSIS;
  for (std::size_t i = from; i < to; ++i) base::append_utf8(out, chars[i]);
  if (to < chars.size()) out += ELLIPSIS;
  out += '\n';
  if (from > 0) out.append(ELLIPSIS.size(), ' ');
  for (std::size_t i = from; i < caret; ++i) out += chars[i] == U'\t' ? '\t' : ' ';
  out += "^\n";
  if (!failure.note.empty()) out += fmt::format("note: {}\n", failure.note);
  return out;
}

}  // namespace quernel::store
