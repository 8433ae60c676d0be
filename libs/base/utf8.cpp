/*
 * Builds the codec on one classifier: utf8_sequence judges the sequence at one index, decode_utf8
 * turns its answer into a scalar value and a byte count, and validate_utf8 walks the text with it
 * up to the first failure. append_utf8 encodes in the other direction.
 */
#include "base/utf8.h"

#include <fmt/format.h>

namespace quernel::base {

int utf8_sequence(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  // Bounds of the second byte depend on the lead (no overlongs, no
  // surrogates, nothing above U+10FFFF); later bytes are plain continuations.
  int len = 0;
  // These are the bounds for the next byte; they narrow only for the second byte and are reset to
  // 80..BF after it.
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead == 0xE0) {
    len = 3;
    // E0 80 80 is refused at its second byte, as a one-byte error.
    lo = 0xA0;
  } else if (lead == 0xED) {
    len = 3;
    hi = 0x9F;
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    len = 3;
  } else if (lead == 0xF0) {
    len = 4;
    lo = 0x90;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    len = 4;
  } else if (lead == 0xF4) {
    len = 4;
    hi = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k < len; ++k) {
    // Reaching the end at i + k means the text stops inside a sequence that was still valid so
    // far.
    if (i + k >= text.size()) return 0;
    const unsigned char b = byte(i + k);
    // The bytes before k were accepted, so E2 82 28 fails at k = 2 and gives -2.
    if (b < lo || b > hi) return -k;
    lo = 0x80;
    hi = 0xBF;
  }
  return len;
}

Decoded decode_utf8(std::string_view text, size_t i) {
  const int n = utf8_sequence(text, i);
  // A cut-short sequence takes every byte left, so a walk ends exactly at the text's end.
  if (n == 0) return {REPLACEMENT_CHARACTER, text.size() - i};
  if (n < 0) return {REPLACEMENT_CHARACTER, static_cast<size_t>(-n)};
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  if (n == 1) return {byte(i), 1};
  constexpr unsigned char lead_bits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t ch = byte(i) & lead_bits[n];
  // For E2 82 AC, ch goes 0x2, then 0x82, then 0x20AC.
  for (int k = 1; k < n; ++k) ch = (ch << 6) | (byte(i + k) & 0x3F);
  return {ch, static_cast<size_t>(n)};
}

std::optional<Utf8Error> validate_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const int n = utf8_sequence(text, i);
    if (n > 0) {
      i += static_cast<size_t>(n);
      continue;
    }
    // When n is 0, error_len stays empty because the text ended inside a sequence.
    Utf8Error error{.valid_up_to = i, .error_len = std::nullopt};
    if (n < 0) error.error_len = static_cast<uint8_t>(-n);
    return error;
  }
  return std::nullopt;
}

std::string display_text(const Utf8Error& error) {
  if (error.error_len) {
    return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error.error_len,
                       error.valid_up_to);
  }
  return fmt::format("incomplete utf-8 byte sequence from index {}", error.valid_up_to);
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 gives C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace quernel::base
