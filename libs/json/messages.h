#pragma once
// The texts of the reader's refusals that record readers share: type
// mismatches, invalid values, duplicate and missing fields, unknown variants,
// and the usual expectation texts.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quernel::json {

// "invalid type: {unexpected}, expected {expected}"
std::string invalid_type(std::string_view unexpected, std::string_view expected);
// "invalid value: {unexpected}, expected {expected}"
std::string invalid_value(std::string_view unexpected, std::string_view expected);
// "duplicate field `{}`"
std::string duplicate_field(std::string_view name);
// "missing field `{}`"
std::string missing_field(std::string_view name);
// "unknown variant `{}`, expected {}" with the valid names listed: "`a`",
// "`a` or `b`", "one of `a`, `b`, `c`".
std::string unknown_variant(std::string_view name, std::span<const std::string_view> variants);

// The descriptions of an offending JSON value inside those messages. A
// value longer than EXCERPT_BYTES is quoted by its first bytes, cut on a
// character boundary, and an ellipsis: a megabyte of digits in a file gives
// a message of one line, not a megabyte.
std::string describe_integer(std::string_view digits);  // integer `-5`
std::string describe_float(std::string_view number);    // floating point `1.5`
std::string describe_string(std::string_view text);     // string "abc"
inline constexpr std::size_t EXCERPT_BYTES = 64;
std::string describe_bool(bool value);                  // boolean `true`
inline constexpr std::string_view kNullDescription = "null";
inline constexpr std::string_view kMapDescription = "map";
inline constexpr std::string_view kSequenceDescription = "sequence";

// Expectation texts of the plain value readers.
inline constexpr std::string_view kExpectBool = "a boolean";
inline constexpr std::string_view kExpectString = "a string";
inline constexpr std::string_view kExpectNull = "null";
inline constexpr std::string_view kExpectI32 = "a signed 32-bit integer";
inline constexpr std::string_view kExpectU32 = "an unsigned 32-bit integer";
inline constexpr std::string_view kExpectI64 = "a signed 64-bit integer";
inline constexpr std::string_view kExpectU64 = "an unsigned 64-bit integer";
inline constexpr std::string_view kExpectU8 = "an unsigned byte";
inline constexpr std::string_view kExpectSequence = "a sequence";
inline constexpr std::string_view kExpectMap = "a map";

}  // namespace quernel::json
