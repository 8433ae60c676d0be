/*
 * Encodes and decodes standard padded base64. Decoding checks the whole text before producing any
 * bytes: one pass finds a bad byte or a symbol after padding, then the symbol count, the unused
 * bits of the last symbol and the padding count are checked. Only after that are groups of four
 * symbols turned into three bytes; display_text turns each refusal into a message.
 */
#include "doc/base64.h"

#include <array>

#include <fmt/format.h>

namespace quernel::doc {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotASymbol = -1;

// Every byte not in the alphabet, '=' included, maps to -1, so one lookup tells a symbol from
// anything else.
constexpr std::array<int8_t, 256> kSymbolValue = [] {
  std::array<int8_t, 256> table{};
  table.fill(kNotASymbol);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}();

// Called only on positions the first pass found to hold symbols.
uint32_t value_of(std::string_view text, size_t i) {
  return static_cast<uint32_t>(kSymbolValue[static_cast<unsigned char>(text[i])]);
}

}  // namespace

std::string display_text(const Base64Error& error) {
  using Kind = Base64Error::Kind;
  switch (error.kind) {
    case Kind::InvalidSymbol: return fmt::format("Invalid symbol {}, offset {}.", error.byte, error.offset);
    case Kind::InvalidLastSymbol: return fmt::format("Invalid last symbol {}, offset {}.", error.byte, error.offset);
    case Kind::InvalidLength: return fmt::format("Invalid input length: {}", error.symbols);
    case Kind::InvalidPadding: break;
  }
  return "Invalid padding";
}

std::string encode_base64(std::span<const uint8_t> bytes) {
  std::string out;
  // Four characters for each three bytes or part of them, so 5 bytes reserve 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  const size_t rest = bytes.size() - i;
  // With one byte left, 'M' (0x4D) gives group 0x4D0000 and indices 19 and 16, so "TQ==".
  if (rest == 1) {
    const uint32_t group = uint32_t{bytes[i]} << 16;
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t group = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += '=';
  }
  return out;
}

std::expected<std::vector<uint8_t>, Base64Error> decode_base64(std::string_view text) {
  using Kind = Base64Error::Kind;
  // Refusals in text order: a byte that cannot stand where it stands, then
  // what the symbols and padding at the end amount to.
  size_t pad_start = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '=') {
      // Only the first '=' is kept; further padding is counted later as pads.
      if (pad_start == text.size()) pad_start = i;
      continue;
    }
    if (kSymbolValue[byte] == kNotASymbol) {
      return std::unexpected(Base64Error{.kind = Kind::InvalidSymbol, .byte = byte, .offset = i});
    }
    // In "QQ=A" the A sits after padding, and the error names the '=' at offset 2.
    if (pad_start != text.size()) {
      // A symbol after padding: the padding stood where a symbol must.
      return std::unexpected(Base64Error{.kind = Kind::InvalidSymbol, .byte = '=', .offset = pad_start});
    }
  }
  const size_t symbols = pad_start;
  const size_t pads = text.size() - symbols;
  const size_t rest = symbols % 4;
  // One symbol holds six bits, which is less than a byte.
  if (rest == 1) return std::unexpected(Base64Error{.kind = Kind::InvalidLength, .symbols = symbols});
  if (rest != 0) {
    // Two symbols carry 12 bits of which 8 are used, and three carry 18 of which 16 are used; the
    // unused low bits must be 0, so "QR==" is refused at R.
    const uint32_t unused_mask = rest == 2 ? 0x0F : 0x03;
    if ((value_of(text, symbols - 1) & unused_mask) != 0) {
      return std::unexpected(Base64Error{.kind = Kind::InvalidLastSymbol,
                                         .byte = static_cast<uint8_t>(text[symbols - 1]),
                                         .offset = symbols - 1});
    }
  }
  // The padding must be exactly what completes the last group, so unpadded "QQ" is refused.
  if (pads != (rest == 0 ? 0 : 4 - rest)) return std::unexpected(Base64Error{.kind = Kind::InvalidPadding});

  std::vector<uint8_t> out;
  // A tail of 2 symbols yields 1 byte, and a tail of 3 yields 2.
  out.reserve(symbols / 4 * 3 + (rest == 0 ? 0 : rest - 1));
  size_t i = 0;
  for (; i + 4 <= symbols; i += 4) {
    const uint32_t group = value_of(text, i) << 18 | value_of(text, i + 1) << 12 |
                           value_of(text, i + 2) << 6 | value_of(text, i + 3);
    out.push_back(static_cast<uint8_t>(group >> 16));
    out.push_back(static_cast<uint8_t>(group >> 8));
    out.push_back(static_cast<uint8_t>(group));
  }
  if (rest >= 2) {
    uint32_t group = value_of(text, i) << 18 | value_of(text, i + 1) << 12;
    if (rest == 3) group |= value_of(text, i + 2) << 6;
    out.push_back(static_cast<uint8_t>(group >> 16));
    if (rest == 3) out.push_back(static_cast<uint8_t>(group >> 8));
  }
  return out;
}

}  // namespace quernel::doc
