/*
 * Implements the byte-level text helpers: lossy UTF-8 copying, trimming white space by decoded
 * characters, and comparing with only ASCII letters folded. The first two walk the input one
 * base::decode_utf8 step at a time.
 */
#include "paint/unicode.h"

#include "base/utf8.h"

namespace quernel::paint {

std::string utf8_lossy(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const base::Decoded d = base::decode_utf8(text, at);
    // An ill-formed subpart decodes as U+FFFD with its own length, so each subpart becomes exactly
    // one replacement.
    if (d.ch == base::REPLACEMENT_CHARACTER) {
      base::append_utf8(out, d.ch);  // also a literal U+FFFD: same bytes either way
    } else {
      // Well-formed characters are copied as their original bytes, not re-encoded.
      out.append(text.substr(at, d.length));
    }
    at += d.length;
  }
  return out;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const base::Decoded d = base::decode_utf8(text, begin);
    if (!is_white_space(d.ch)) break;
    begin += d.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last character.
    std::size_t start = end - 1;
    while (start > begin && !is_char_boundary(text, start)) --start;
    const base::Decoded d = base::decode_utf8(text, start);
    // Stops if the decoded character does not end exactly at end (a cut sequence) or is not white
    // space. So "x\xC2" keeps its last byte.
    if (start + d.length != end || !is_white_space(d.ch)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower_word) {
  // Lowering keeps every length, so texts of different lengths can never match.
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_word[i]) return false;
  }
  return true;
}

}  // namespace quernel::paint
