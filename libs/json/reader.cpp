/*
 * Reads JSON in pull style over one text. Callers ask for the next value by kind, walk objects
 * with begin_object, next_key and end_object and arrays with begin_array, next_element and
 * end_array, then finish with end_of_text. token_end_ marks the end of the last consumed token,
 * after_open_ marks a container whose first member is unread, and depth_ with in_object_ tracks
 * the open containers. Only the first failure is kept. Strings are views into the text unless they
 * hold escapes, in which case they are views into a scratch buffer.
 */
#include "json/reader.h"

#include <array>
#include <cstring>

#include <fmt/format.h>

#include "base/utf8.h"
#include "json/messages.h"

namespace quernel::json {
namespace {

constexpr std::string_view kEndInString = "unexpected end of text in a string";
constexpr std::string_view kEndInNumber = "unexpected end of text in a number";
constexpr std::string_view kEndInObject = "unexpected end of text in an object";
constexpr std::string_view kEndInArray = "unexpected end of text in an array";
constexpr std::string_view kEndOfText = "unexpected end of text";

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// max_depth is capped at kMaxDepth, and open refuses any level beyond max_depth_, so depth_ never
// exceeds kMaxDepth when it indexes in_object_.
Reader::Reader(std::string_view text, int max_depth) noexcept
    : begin_(text.data()),
      p_(text.data()),
      end_(text.data() + text.size()),
      token_end_(text.data()),
      max_depth_(max_depth < kMaxDepth ? max_depth : kMaxDepth) {}

// Points at the last byte of the most recent token, so after `12` an error names the 2. With
// nothing consumed, it names offset 0.
bool Reader::fail(std::string message) {
  const size_t consumed = offset_of(token_end_);
  return fail_at(consumed == 0 ? 0 : consumed - 1, std::move(message));
}

// Only the first failure is recorded. Later calls leave it untouched and just return false, so
// callers can pass a failure up without checking which step made it.
bool Reader::fail_at(size_t offset, std::string message) {
  if (failed_) return false;
  failed_ = true;
  error_.message = std::move(message);
  error_.offset = offset;
  error_.position = position_of(text(), offset);
  return false;
}

std::optional<Type> Reader::peek_failure() {
  if (failed_) return std::nullopt;
  if (p_ == end_) {
    fail_here(p_, std::string(kEndOfText));
  } else {
    fail_here(p_, "expected value");
  }
  return std::nullopt;
}

bool Reader::fail_at_next(std::string message) {
  if (!peek()) return false;
  return fail_here(p_, std::move(message));
}

// Containers are named by kind and not consumed, with the error at their bracket. Scalars are
// scanned first, so a malformed one reports its own error and a good one is quoted from its text:
// "ab" against kExpectBool gives invalid type: string "ab", expected a boolean.
bool Reader::fail_invalid_type(std::string_view expected) {
  const auto type = peek();
  if (!type) return false;
  switch (*type) {
    case Type::Object:
      return fail_here(p_, invalid_type(kMapDescription, expected));
    case Type::Array:
      return fail_here(p_, invalid_type(kSequenceDescription, expected));
    case Type::Null:
      if (!scan_literal("null")) return false;
      return fail(invalid_type(kNullDescription, expected));
    case Type::Bool: {
      const bool value = *p_ == 't';
      if (!scan_literal(value ? "true" : "false")) return false;
      return fail(invalid_type(describe_bool(value), expected));
    }
    case Type::Number: {
      const auto number = scan_number();
      if (!number) return false;
      return fail(invalid_type(
          number->integer ? describe_integer(number->text) : describe_float(number->text), expected));
    }
    case Type::String: {
      std::string_view text;
      if (!scan_string(&value_scratch_, text)) return false;
      return fail(invalid_type(describe_string(text), expected));
    }
  }
  return false;
}

// ---- scalars ----

bool Reader::scan_literal(std::string_view word) {
  // Compares byte by byte, so the error names the first byte that is missing or differs: `nulx`
  // fails at the x.
  for (size_t i = 0; i < word.size(); ++i) {
    const char* s = p_ + i;
    if (s == end_) return fail_here(s, std::string(kEndOfText));
    if (*s != word[i]) return fail_here(s, "invalid literal");
  }
  p_ += word.size();
  token_end_ = p_;
  after_open_ = false;
  return true;
}

bool Reader::read_null(std::string_view expected) {
  const auto type = peek();
  if (!type) return false;
  if (*type != Type::Null) return fail_invalid_type(expected);
  return scan_literal("null");
}

std::optional<bool> Reader::read_bool(std::string_view expected) {
  const auto type = peek();
  if (!type) return std::nullopt;
  if (*type != Type::Bool) {
    fail_invalid_type(expected);
    return std::nullopt;
  }
  const bool value = *p_ == 't';
  if (!scan_literal(value ? "true" : "false")) return std::nullopt;
  return value;
}

// Scans the JSON number grammar from the value's first byte: an optional minus, then 0 or digits
// without a leading zero, an optional fraction and an optional exponent. Only the integer digits
// build the magnitude.
std::optional<Reader::Number> Reader::scan_number() {
  Number number;
  const char* s = p_;
  if (*s == '-') {
    number.negative = true;
    ++s;
  }
  if (s == end_) {
    fail_here(s, std::string(kEndInNumber));
    return std::nullopt;
  }
  // A lone 0 is allowed and leaves the magnitude at 0, while `01` fails at the 1.
  if (*s == '0') {
    ++s;
    if (s < end_ && is_digit(*s)) {
      fail_here(s, "invalid number: leading zero");
      return std::nullopt;
    }
  } else if (is_digit(*s)) {
    uint64_t value = 0;
    for (; s < end_ && is_digit(*s); ++s) {
      const auto digit = static_cast<uint64_t>(*s - '0');
      // value × 10 + digit exceeds 18446744073709551615 exactly when value > (max − digit) / 10.
      // With value 1844674407370955161, digit 5 still fits and gives the maximum, while digit 6
      // sets overflow.
      if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) number.overflow = true;
      value = value * 10 + digit;  // wraps harmlessly once overflow is set
    }
    number.magnitude = value;
  } else {
    fail_here(s, "invalid number");
    return std::nullopt;
  }
  if (s < end_ && *s == '.') {
    number.integer = false;
    ++s;
    if (s == end_) {
      fail_here(s, std::string(kEndInNumber));
      return std::nullopt;
    }
    if (!is_digit(*s)) {
      fail_here(s, "invalid number");
      return std::nullopt;
    }
    while (s < end_ && is_digit(*s)) ++s;
  }
  if (s < end_ && (*s == 'e' || *s == 'E')) {
    number.integer = false;
    ++s;
    // The exponent sign is optional but a digit must follow, so `1e+` fails.
    if (s < end_ && (*s == '+' || *s == '-')) ++s;
    if (s == end_) {
      fail_here(s, std::string(kEndInNumber));
      return std::nullopt;
    }
    if (!is_digit(*s)) {
      fail_here(s, "invalid number");
      return std::nullopt;
    }
    while (s < end_ && is_digit(*s)) ++s;
  }
  number.text = std::string_view(p_, static_cast<size_t>(s - p_));
  p_ = s;
  token_end_ = p_;
  after_open_ = false;
  return number;
}

std::optional<Reader::Number> Reader::read_integer_token(std::string_view expected) {
  const auto type = peek();
  if (!type) return std::nullopt;
  if (*type != Type::Number) {
    fail_invalid_type(expected);
    return std::nullopt;
  }
  auto number = scan_number();
  if (!number) return std::nullopt;
  // A fraction or exponent, even in `1.0` or `1e2`, is a type mismatch, not a value out of range.
  if (!number->integer) {
    fail(invalid_type(describe_float(number->text), expected));
    return std::nullopt;
  }
  return number;
}

std::optional<int64_t> Reader::read_i64(std::string_view expected, int64_t min, int64_t max) {
  const auto number = read_integer_token(expected);
  if (!number) return std::nullopt;
  constexpr uint64_t top = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  bool fits = !number->overflow;
  int64_t value = 0;
  // A magnitude one past the largest positive value is legal only when negative, and it maps
  // straight to the minimum because negating it as an int64 would overflow. `-9223372036854775808`
  // fits and `9223372036854775808` does not.
  if (fits && number->negative) {
    if (number->magnitude > top + 1) {
      fits = false;
    } else if (number->magnitude == top + 1) {
      value = std::numeric_limits<int64_t>::min();
    } else {
      value = -static_cast<int64_t>(number->magnitude);
    }
  } else if (fits) {
    if (number->magnitude > top) {
      fits = false;
    } else {
      value = static_cast<int64_t>(number->magnitude);
    }
  }
  // Overflow, a value outside int64 and a value outside [min, max] all give the same invalid-value
  // message, quoting the digits.
  if (!fits || value < min || value > max) {
    fail(invalid_value(describe_integer(number->text), expected));
    return std::nullopt;
  }
  return value;
}

std::optional<uint64_t> Reader::read_u64(std::string_view expected, uint64_t min, uint64_t max) {
  const auto number = read_integer_token(expected);
  if (!number) return std::nullopt;
  // `-0` is accepted as 0; any other negative number is refused.
  const bool negative = number->negative && number->magnitude != 0;
  if (number->overflow || negative || number->magnitude < min || number->magnitude > max) {
    fail(invalid_value(describe_integer(number->text), expected));
    return std::nullopt;
  }
  return number->magnitude;
}

// Builds the value most significant digit first and accepts both letter cases. The error names the
// first missing or non-hex byte.
bool Reader::read_hex4(const char* s, uint32_t& out) {
  out = 0;
  for (int i = 0; i < 4; ++i) {
    if (s + i == end_) return fail_here(s + i, std::string(kEndInString));
    const int v = hex_value(s[i]);
    if (v < 0) return fail_here(s + i, "invalid \\u escape");
    out = out * 16 + static_cast<uint32_t>(v);
  }
  return true;
}

// `s` stands on a backslash; moves past the escape, appending what it
// stands for when there is a scratch text.
bool Reader::scan_escape(const char*& s, std::string* scratch) {
  const char* e = s + 1;
  if (e == end_) return fail_here(e, std::string(kEndInString));
  char c = 0;
  switch (*e) {
    case '"': c = '"'; break;
    case '\\': c = '\\'; break;
    case '/': c = '/'; break;
    case 'b': c = '\b'; break;
    case 'f': c = '\f'; break;
    case 'n': c = '\n'; break;
    case 'r': c = '\r'; break;
    case 't': c = '\t'; break;
    case 'u': {
      uint32_t unit = 0;
      if (!read_hex4(e + 1, unit)) return false;
      const char* after = e + 5;
      char32_t scalar = unit;
      // A trailing surrogate with no leading one before it is refused, with the error at its last
      // hex digit.
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        return fail_here(e + 4, "unpaired surrogate in a \\u escape");
      }
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A leading surrogate must be followed at once by a trailing one.
        if (after == end_) return fail_here(after, std::string(kEndInString));
        if (after[0] != '\\' || after + 1 == end_ || after[1] != 'u') {
          return fail_here(after, "unpaired surrogate in a \\u escape");
        }
        uint32_t low = 0;
        if (!read_hex4(after + 2, low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) {
          return fail_here(after + 5, "unpaired surrogate in a \\u escape");
        }
        scalar = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        after += 6;
      }
      if (scratch) base::append_utf8(*scratch, scalar);
      s = after;
      return true;
    }
    default:
      return fail_here(e, "invalid escape");
  }
  if (scratch) *scratch += c;
  s = e + 1;
  return true;
}

// Finishes a string whose opening quote is at the cursor, resuming at s. While no escape appears,
// the result is a view into the text. At the first escape the scratch is cleared and the bytes
// before it are copied, and after that each run between escapes is appended; run marks the first
// byte not yet copied.
bool Reader::scan_string_rest(std::string* scratch, std::string_view& out, const char* s) {
  const char* run = p_ + 1;  // start of the bytes not yet copied to the scratch
  bool escaped = false;
  for (;; s = plain_run(s)) {
    if (s == end_) {
      return fail_here(s, std::string(kEndInString));
    }
    const auto c = static_cast<unsigned char>(*s);
    if (c == '"') break;
    if (c == '\\') {
      if (scratch) {
        if (!escaped) scratch->clear();
        scratch->append(run, s);
      }
      escaped = true;
      if (!scan_escape(s, scratch)) return false;
      run = s;
    } else if (c < 0x20) {
      return fail_here(s, "control character in a string");
    } else {
      // A zero length is treated as a sequence cut off by the end of the text and reported there;
      // a negative one is reported as invalid bytes at s.
      const int n = base::utf8_sequence(text(), offset_of(s));
      if (n == 0) return fail_here(end_, std::string(kEndInString));
      if (n < 0) return fail_here(s, "invalid UTF-8 in a string");
      s += n;
    }
  }
  if (!escaped) {
    out = std::string_view(run, static_cast<size_t>(s - run));
  } else if (scratch) {
    scratch->append(run, s);
    out = *scratch;
  }
  p_ = s + 1;
  token_end_ = p_;
  after_open_ = false;
  return true;
}

// ---- containers ----

bool Reader::open(char bracket) {
  // Refuses before counting the new level, so depth_ never passes max_depth_.
  if (depth_ >= max_depth_) {
    return fail_here(p_, fmt::format("nesting deeper than {} levels", max_depth_));
  }
  ++depth_;
  in_object_[static_cast<size_t>(depth_)] = bracket == '{';
  ++p_;
  token_end_ = p_;
  after_open_ = true;
  return true;
}

bool Reader::begin_object(std::string_view expected) {
  const auto type = peek();
  if (!type) return false;
  if (*type != Type::Object) return fail_invalid_type(expected);
  return open('{');
}

// Returns false both when `}` closes the object and on failure, so callers check the failed state
// to tell the two apart. Only keys after the first need a comma, and a comma before `}` is a
// trailing-comma error. On success the cursor stands just past the colon.
bool Reader::next_key_slow(std::string_view& key) {
  if (failed_) return false;
  skip_whitespace();
  if (p_ == end_) return fail_here(p_, std::string(kEndInObject));
  if (*p_ == '}') {
    close();
    return false;
  }
  if (after_open_) {
    after_open_ = false;
  } else {
    if (*p_ != ',') return fail_here(p_, "expected `,` or `}`");
    ++p_;
    skip_whitespace();
    if (p_ == end_) return fail_here(p_, std::string(kEndInObject));
    if (*p_ == '}') return fail_here(p_, "trailing comma");
  }
  // Keys use key_scratch_ rather than value_scratch_, so an escaped key's text survives when
  // fail_invalid_type scans a string value.
  if (*p_ != '"') return fail_here(p_, "key must be a string");
  if (!scan_string(&key_scratch_, key)) return false;
  return after_key();
}

bool Reader::after_key() {
  skip_whitespace();
  if (p_ == end_) return fail_here(p_, std::string(kEndInObject));
  if (*p_ != ':') return fail_here(p_, "expected `:`");
  ++p_;
  return true;
}

bool Reader::end_object() {
  if (failed_) return false;
  skip_whitespace();
  if (p_ == end_) return fail_here(p_, std::string(kEndInObject));
  if (*p_ != '}') return fail_here(p_, "expected value");
  close();
  return true;
}

bool Reader::begin_array(std::string_view expected) {
  const auto type = peek();
  if (!type) return false;
  if (*type != Type::Array) return fail_invalid_type(expected);
  return open('[');
}

// Returns true when an element waits at the cursor, and false when `]` closed the array or a
// failure occurred. Only elements after the first need a comma.
bool Reader::next_element_slow() {
  if (failed_) return false;
  skip_whitespace();
  if (p_ == end_) return fail_here(p_, std::string(kEndInArray));
  if (*p_ == ']') {
    close();
    return false;
  }
  if (after_open_) {
    after_open_ = false;
    return true;
  }
  if (*p_ != ',') return fail_here(p_, "expected `,` or `]`");
  ++p_;
  skip_whitespace();
  if (p_ == end_) return fail_here(p_, std::string(kEndInArray));
  if (*p_ == ']') return fail_here(p_, "trailing comma");
  return true;
}

bool Reader::end_array() {
  if (failed_) return false;
  skip_whitespace();
  if (p_ == end_) return fail_here(p_, std::string(kEndInArray));
  if (*p_ == ']') {
    close();
    return true;
  }
  // A comma here means the array holds more elements than the caller read.
  if (*p_ == ',') return fail_here(p_, "trailing characters");
  return fail_here(p_, "expected `,` or `]`");
}

bool Reader::end_of_text() {
  if (failed_) return false;
  skip_whitespace();
  if (p_ != end_) return fail_here(p_, "trailing characters");
  return true;
}

// ---- skipping ----

bool Reader::skip_scalar(Type type) {
  switch (type) {
    case Type::String: {
      std::string_view ignored;
      return scan_string(nullptr, ignored);
    }
    case Type::Number: return scan_number().has_value();
    case Type::Null: return scan_literal("null");
    case Type::Bool: return scan_literal(*p_ == 't' ? "true" : "false");
    default: return false;
  }
}

bool Reader::skip() {
  // Iterative, so that no input can deepen the call stack.
  const int base = depth_;
  std::string_view key;
  for (;;) {
    const auto type = peek();
    if (!type) return false;
    if (*type == Type::Object || *type == Type::Array) {
      if (!open(*p_)) return false;
    } else if (!skip_scalar(*type)) {
      return false;
    }
    // Close every container that ends here, then move to the next value.
    for (;;) {
      if (depth_ == base) return true;
      // next_key consumes the key and colon, so the next peek sees the value.
      const bool more = in_object_[static_cast<size_t>(depth_)] ? next_key(key) : next_element();
      // Closing and failing both make these calls return false; failed_ tells them apart.
      if (failed_) return false;
      if (more) break;
    }
  }
}

// Gives the exact source bytes of the next value, nested containers included. start is taken after
// peek, which leaves the cursor on the value's first byte.
std::optional<std::string_view> Reader::skip_raw() {
  if (!peek()) return std::nullopt;
  const char* start = p_;
  if (!skip()) return std::nullopt;
  return std::string_view(start, static_cast<size_t>(p_ - start));
}

}  // namespace quernel::json
