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

#include <bitset>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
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
  std::optional<Type> peek();

  // Scalars. `expected` names what the caller wanted, for the type-mismatch
  // message when something else stands there.
  bool read_null(std::string_view expected);
  std::optional<bool> read_bool(std::string_view expected);
  // An integer without fraction or exponent within [min, max]; a number
  // with either is a type mismatch, one outside the range an invalid value.
  std::optional<int64_t> read_i64(std::string_view expected,
                                  int64_t min = std::numeric_limits<int64_t>::min(),
                                  int64_t max = std::numeric_limits<int64_t>::max());
  std::optional<uint64_t> read_u64(std::string_view expected, uint64_t min = 0,
                                   uint64_t max = std::numeric_limits<uint64_t>::max());
  template <std::integral T>
  std::optional<T> read_int(std::string_view expected);
  // The string with its escapes resolved. The view stays valid until the
  // next string is read.
  std::optional<std::string_view> read_string(std::string_view expected);

  // Reads and discards one value of any kind, checking that it is well-formed.
  bool skip();
  // Like skip, and returns the value's text.
  std::optional<std::string_view> skip_raw();

  // Objects: begin_object, then next_key until it returns false (the object
  // closed, or a refusal: ask failed()); after each key read its value.
  bool begin_object(std::string_view expected);
  // The key stays valid until the next key is read.
  bool next_key(std::string_view& key);
  // Requires the object to close here; anything else is "expected value".
  bool end_object();

  // Arrays: begin_array, then next_element until it returns false; after
  // each true read one element.
  bool begin_array(std::string_view expected);
  bool next_element();
  // Requires the array to close here, for readers that take a fixed number
  // of elements; another element is refused with "trailing characters".
  bool end_array();

  // Requires nothing but whitespace after the last value read.
  bool end_of_text();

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

  void skip_whitespace();
  size_t offset_of(const char* p) const { return static_cast<size_t>(p - begin_); }
  bool fail_here(const char* p, std::string message) { return fail_at(offset_of(p), std::move(message)); }
  bool open(char bracket);
  void close();
  std::optional<std::string_view> scan_string(std::string* scratch);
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
