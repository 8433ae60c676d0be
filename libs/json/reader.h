#pragma once
// A pull reader of JSON text.
//
// The caller asks for the value it expects next (a string, an integer, an
// object's keys one by one, an array's elements) and the reader checks the
// text as it goes. The first refusal sticks: every later call returns
// nothing, so a record reader can simply stop at the first false and hand
// the reader's error up. Values are read straight from the text; strings
// without escapes come back as views into it, so reading allocates nothing
// per token.
//
// Where a refusal points: a malformed text at the offending byte (or just
// past the end when the text runs out); a well-formed value that the caller
// cannot use at the last byte the reader consumed (the closing quote of a
// string, the last digit of a number), except a map or sequence of the wrong
// type, which is named at its opening bracket.

#include <array>
#include <bit>
#include <bitset>
#include <cstring>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/error.h"

namespace quernel::json {

enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

// The deepest nesting of arrays and objects the reader follows.
inline constexpr int kMaxDepth = 128;

class Reader {
 public:
  // A limit above kMaxDepth is lowered to it.
  explicit Reader(std::string_view text, int max_depth = kMaxDepth) noexcept;

  std::string_view text() const { return {begin_, static_cast<size_t>(end_ - begin_)}; }
  bool failed() const { return failed_; }
  // The first refusal; meaningful once failed() is true.
  const Error& error() const { return error_; }

  // The type of the next value, after any whitespace. A text that ends or
  // holds no value there is refused.
  [[nodiscard]] std::optional<Type> peek() {
    if (failed_) return std::nullopt;
    skip_whitespace();
    if (p_ < end_) {
      const uint8_t type = kValueStart[static_cast<unsigned char>(*p_)];
      if (type != kNoValue) return static_cast<Type>(type);
    }
    return peek_failure();
  }

  // Scalars. `expected` names what the caller wanted, for the type-mismatch
  // message when something else stands there.
  [[nodiscard]] bool read_null(std::string_view expected);
  [[nodiscard]] std::optional<bool> read_bool(std::string_view expected);
  // An integer without fraction or exponent within [min, max]; a number
  // with either is a type mismatch, one outside the range an invalid value.
  [[nodiscard]] std::optional<int64_t> read_i64(std::string_view expected,
                                                int64_t min = std::numeric_limits<int64_t>::min(),
                                                int64_t max = std::numeric_limits<int64_t>::max());
  [[nodiscard]] std::optional<uint64_t> read_u64(std::string_view expected, uint64_t min = 0,
                                                 uint64_t max = std::numeric_limits<uint64_t>::max());
  template <std::integral T>
  [[nodiscard]] std::optional<T> read_int(std::string_view expected);
  // The string with its escapes resolved. The view stays valid until the
  // next string is read.
  [[nodiscard]] std::optional<std::string_view> read_string(std::string_view expected) {
    const auto type = peek();
    if (!type) return std::nullopt;
    if (*type != Type::String) {
      fail_invalid_type(expected);
      return std::nullopt;
    }
    std::string_view text;
    if (!scan_string(&value_scratch_, text)) return std::nullopt;
    return text;
  }

  // Reads and discards one value of any kind, checking that it is well-formed.
  [[nodiscard]] bool skip();
  // Like skip, and returns the value's text.
  [[nodiscard]] std::optional<std::string_view> skip_raw();

  // Objects: begin_object, then next_key until it returns false (the object
  // closed, or a refusal: ask failed()); after each key read its value.
  [[nodiscard]] bool begin_object(std::string_view expected);
  // The key stays valid until the next key is read.
  [[nodiscard]] bool next_key(std::string_view& key) {
    // The compact case inline: a key right after the brace or the comma,
    // the colon right after the key. Everything else takes the full path.
    if (!failed_ && p_ < end_) {
      const char* s = p_;
      if (*s == '}') {
        close();
        return false;
      }
      if (*s == ',' && !after_open_) ++s;
      if (s < end_ && *s == '"' && (after_open_ || s != p_)) {
        p_ = s;
        after_open_ = false;
        if (!scan_string(&key_scratch_, key)) return false;
        if (p_ < end_ && *p_ == ':') {
          ++p_;
          return true;
        }
        return after_key();
      }
    }
    return next_key_slow(key);
  }
  // Like next_key, for an object whose keys name fields: returns the index
  // of the name in `names` that the key equals, names.size() for a key that
  // names none of them (left in `key`), or -1 when the object closed or the
  // text was refused (see failed()).
  template <size_t N>
  ptrdiff_t next_field(const std::array<std::string_view, N>& names, std::string_view& key) {
    // The compact case inline: a key spelled exactly as one of the names
    // (raw bytes then the closing quote), so that nothing needs decoding.
    if (!failed_ && p_ < end_) {
      const char* s = p_;
      if (*s == ',' && !after_open_) ++s;
      if (s < end_ && *s == '"' && (after_open_ || s != p_)) {
        const ptrdiff_t found = match_raw(s + 1, names);
        if (found >= 0) {
          p_ = s + 2 + names[static_cast<size_t>(found)].size();
          token_end_ = p_;
          after_open_ = false;
          if (p_ < end_ && *p_ == ':') {
            ++p_;
          } else if (!after_key()) {
            return -1;
          }
          key = names[static_cast<size_t>(found)];
          return found;
        }
      }
    }
    if (!next_key(key)) return -1;
    size_t index = 0;
    while (index < names.size() && !same_text(names[index], key)) ++index;
    return static_cast<ptrdiff_t>(index);
  }

  // A string value matched against `names`: the index of the name it
  // equals, names.size() when it equals none (its text left in `text`), or
  // -1 on a refusal; anything but a string is a type mismatch.
  ptrdiff_t read_name(std::span<const std::string_view> names, std::string_view& text,
                      std::string_view expected) {
    const auto type = peek();
    if (!type) return -1;
    if (*type == Type::String) {
      const ptrdiff_t found = match_raw(p_ + 1, names);
      if (found >= 0) {
        text = names[static_cast<size_t>(found)];
        p_ += 2 + text.size();
        token_end_ = p_;
        after_open_ = false;
        return found;
      }
    }
    const auto read = read_string(expected);
    if (!read) return -1;
    text = *read;
    size_t index = 0;
    while (index < names.size() && !same_text(names[index], text)) ++index;
    return static_cast<ptrdiff_t>(index);
  }

  // Equality of short texts such as field names, without a library call.
  static bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // Requires the object to close here; anything else is "expected value".
  [[nodiscard]] bool end_object();

  // Arrays: begin_array, then next_element until it returns false; after
  // each true read one element.
  [[nodiscard]] bool begin_array(std::string_view expected);
  [[nodiscard]] bool next_element() {
    // The compact case inline: an element right after the bracket or the
    // comma, or the closing bracket.
    if (!failed_ && p_ < end_) {
      const char c = *p_;
      if (c == ']') {
        close();
        return false;
      }
      if (after_open_ && kValueStart[static_cast<unsigned char>(c)] != kNoValue) {
        after_open_ = false;
        return true;
      }
      if (!after_open_ && c == ',' && p_ + 1 < end_ &&
          kValueStart[static_cast<unsigned char>(p_[1])] != kNoValue) {
        ++p_;
        return true;
      }
    }
    return next_element_slow();
  }
  // Requires the array to close here, for readers that take a fixed number
  // of elements; another element is refused with "trailing characters".
  [[nodiscard]] bool end_array();

  // Requires nothing but whitespace after the last value read.
  [[nodiscard]] bool end_of_text();

  // Refusals. The first one sticks; each returns false.
  // At the last byte consumed.
  bool fail(std::string message);
  // At a byte of the text (or its end).
  bool fail_at(size_t offset, std::string message);
  // At the first byte of the next value.
  bool fail_at_next(std::string message);
  // "invalid type: ..., expected {expected}", describing the next value;
  // a scalar is consumed so that it can be described.
  bool fail_invalid_type(std::string_view expected);

 private:
  struct Number {
    std::string_view text;
    uint64_t magnitude = 0;
    bool integer = true;
    bool negative = false;
    bool overflow = false;  // the magnitude does not fit 64 bits
  };

  static constexpr bool is_whitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  // Compact text has no whitespace: one comparison settles most calls.
  void skip_whitespace() {
    while (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ' && is_whitespace(*p_)) ++p_;
  }
  // The type each byte starts a value of, or kNoValue.
  static constexpr uint8_t kNoValue = 0xFF;
  static constexpr std::array<uint8_t, 256> kValueStart = [] {
    std::array<uint8_t, 256> table{};
    table.fill(kNoValue);
    table['{'] = static_cast<uint8_t>(Type::Object);
    table['['] = static_cast<uint8_t>(Type::Array);
    table['"'] = static_cast<uint8_t>(Type::String);
    table['t'] = static_cast<uint8_t>(Type::Bool);
    table['f'] = static_cast<uint8_t>(Type::Bool);
    table['n'] = static_cast<uint8_t>(Type::Null);
    table['-'] = static_cast<uint8_t>(Type::Number);
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<uint8_t>(Type::Number);
    return table;
  }();
  std::optional<Type> peek_failure();
  // The index of the name whose bytes, then a closing quote, stand at `k`
  // (just past an opening quote), or -1. Such a string holds nothing to
  // decode, so it equals the name.
  template <class Names>
  ptrdiff_t match_raw(const char* k, const Names& names) const {
    const auto available = static_cast<size_t>(end_ - k);
    if (available == 0) return -1;
    const char first = k[0];
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string_view name = names[i];
      // The first byte rules out most names at once.
      if (name.empty() || first != name[0]) continue;
      if (name.size() >= available || k[name.size()] != '"') continue;
      size_t j = 1;
      while (j < name.size() && k[j] == name[j]) ++j;
      if (j == name.size()) return static_cast<ptrdiff_t>(i);
    }
    return -1;
  }
  bool next_key_slow(std::string_view& key);
  bool next_element_slow();
  // Whitespace and the colon after a key.
  bool after_key();
  size_t offset_of(const char* p) const { return static_cast<size_t>(p - begin_); }
  bool fail_here(const char* p, std::string message) { return fail_at(offset_of(p), std::move(message)); }
  bool open(char bracket);
  void close() {
    --depth_;
    ++p_;
    token_end_ = p_;
    after_open_ = false;
  }
  // `p_` stands on the opening quote. Without a scratch text the string is
  // only checked; with one, `out` views the text itself when the string
  // holds no escape, else the scratch text.
  bool scan_string(std::string* scratch, std::string_view& out) {
    const char* s = plain_run(p_ + 1);
    if (s < end_ && *s == '"') [[likely]] {
      out = std::string_view(p_ + 1, static_cast<size_t>(s - p_ - 1));
      p_ = s + 1;
      token_end_ = p_;
      after_open_ = false;
      return true;
    }
    return scan_string_rest(scratch, out, s);
  }
  // The rest of a string whose bytes from `s` need a closer look.
  bool scan_string_rest(std::string* scratch, std::string_view& out, const char* s);

  // Bytes a string holds as they stand: printable ASCII but the quote and
  // the backslash.
  static constexpr std::array<bool, 256> kPlainStringByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c) table[c] = true;
    table['"'] = false;
    table['\\'] = false;
    return table;
  }();

  // The first byte from `s` on that is not plain, or the end.
  const char* plain_run(const char* s) const {
    if constexpr (std::endian::native == std::endian::little) {
      constexpr uint64_t ones = 0x0101010101010101ULL;
      constexpr uint64_t highs = 0x8080808080808080ULL;
      while (end_ - s >= 8) {
        uint64_t x;
        std::memcpy(&x, s, sizeof x);
        // The high bit of each byte below 0x20, equal to a quote or a
        // backslash, or at 0x80 and above; the lowest one marked is exact.
        const uint64_t quote = x ^ (ones * '"');
        const uint64_t backslash = x ^ (ones * '\\');
        const uint64_t special = (((x - ones * 0x20) & ~x) | ((quote - ones) & ~quote) |
                                  ((backslash - ones) & ~backslash) | x) &
                                 highs;
        if (special != 0) return s + (std::countr_zero(special) >> 3);
        s += 8;
      }
    }
    while (s < end_ && kPlainStringByte[static_cast<unsigned char>(*s)]) ++s;
    return s;
  }
  bool scan_escape(const char*& s, std::string* scratch);
  bool read_hex4(const char* s, uint32_t& out);
  std::optional<Number> scan_number();
  bool scan_literal(std::string_view word);
  bool skip_scalar(Type type);
  std::optional<Number> read_integer_token(std::string_view expected);

  const char* begin_;
  const char* p_;
  const char* end_;
  // Just past the last token consumed: where the reader "stands".
  const char* token_end_;
  int depth_ = 0;
  int max_depth_;
  // Whether each open container (by depth, from 1) is an object.
  std::bitset<kMaxDepth + 1> in_object_;
  // The next key or element is the first of a container just opened.
  bool after_open_ = false;
  bool failed_ = false;
  Error error_;
  std::string key_scratch_;
  std::string value_scratch_;
};

template <std::integral T>
std::optional<T> Reader::read_int(std::string_view expected) {
  if constexpr (std::is_signed_v<T>) {
    const auto value = read_i64(expected, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!value) return std::nullopt;
    return static_cast<T>(*value);
  } else {
    const auto value = read_u64(expected, 0, std::numeric_limits<T>::max());
    if (!value) return std::nullopt;
    return static_cast<T>(*value);
  }
}

}  // namespace quernel::json
