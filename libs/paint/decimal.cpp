#include "paint/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "paint/unicode.h"

namespace quernel::paint {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the checked decimal text (digits, optional point, optional
// exponent, no sign) lies above 1 in magnitude; only asked once the value
// is known to be out of the float range, where the decimal exponent of the
// leading digit tells overflow from underflow.
bool is_large(std::string_view text) {
  std::int64_t lead_exponent = 0;  // power of ten of the first non-zero digit
  bool seen_nonzero = false;
  bool after_point = false;
  std::int64_t digits_before_point = 0;
  std::int64_t zeros_after_point = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      after_point = true;
    } else if (!seen_nonzero && c == '0') {
      if (after_point) ++zeros_after_point;
    } else {
      if (!seen_nonzero && after_point) lead_exponent = -(zeros_after_point + 1);
      seen_nonzero = true;
      if (!after_point) ++digits_before_point;
    }
  }
  if (digits_before_point > 0) lead_exponent = digits_before_point - 1;
  std::int64_t exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > 1'000'000'000) break;  // far past any float; stop before overflow
    }
    if (negative) exponent = -exponent;
  }
  return lead_exponent + exponent >= 0;
}

}  // namespace

std::optional<float> parse_f32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const float sign = negative ? -1.0f : 1.0f;
  if (equals_ignoring_ascii_case(text, "inf") || equals_ignoring_ascii_case(text, "infinity")) {
    return sign * std::numeric_limits<float>::infinity();
  }
  if (equals_ignoring_ascii_case(text, "nan")) return std::numeric_limits<float>::quiet_NaN();

  // Digits, an optional point and more digits (at least one digit in all),
  // then an optional exponent with at least one digit.
  std::size_t i = 0;
  std::size_t mantissa_digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    value = is_large(text) ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return sign * value;
}

}  // namespace quernel::paint
