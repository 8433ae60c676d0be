/*
 * Builds the quoted, escaped diagnostic texts of strings and characters, and float texts that read
 * back. debug_quote walks the text one UTF-8 sequence at a time. It writes any byte that starts no
 * valid sequence as \x{..} and passes each decoded character to append_escaped, which debug_char
 * also uses with the single quote as its delimiter.
 */
#include "base/debug_text.h"

#include "base/utf8.h"

#include <cmath>
#include <concepts>

#include <fmt/format.h>

namespace quernel::base {
namespace {

// Escapes shared by strings and characters; `quote` is the delimiter that
// needs a backslash.
void append_escaped(std::string& out, char32_t c, char quote) {
  switch (c) {
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case 0: out += "\\0"; return;
    default: break;
  }
  if (c == static_cast<char32_t>(quote)) {
    out += '\\';
    out += quote;
  } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
    out += fmt::format("\\u{{{:x}}}", static_cast<uint32_t>(c));
  } else {
    append_utf8(out, c);
  }
}

// The shortest text that reads back as the same value of its own width.
template <std::floating_point F>
std::string float_text(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::string s = fmt::format("{}", value);
  // fmt writes 1.0 as "1", so ".0" is added to keep it a float; "1e+30" already holds an e and is
  // left as it is.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

std::string debug_quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (size_t i = 0; i < text.size();) {
    if (utf8_sequence(text, i) <= 0) {
      out += fmt::format("\\x{{{:02x}}}", static_cast<unsigned char>(text[i]));
      // Only one byte is skipped, so the byte after it is tried as the start of a new sequence.
      ++i;
      continue;
    }
    const Decoded d = decode_utf8(text, i);
    append_escaped(out, d.ch, '"');
    i += d.length;
  }
  out += '"';
  return out;
}

std::string debug_char(char32_t c) {
  std::string out = "'";
  append_escaped(out, c, '\'');
  out += '\'';
  return out;
}

std::string debug_float(double value) { return float_text(value); }

std::string debug_float(float value) { return float_text(value); }

}  // namespace quernel::base
