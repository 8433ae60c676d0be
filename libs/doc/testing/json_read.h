#pragma once
// Test helpers: read one value of a type from JSON text, or the refusal
// that reading it gives (message with its position).

#include <optional>
#include <string>
#include <string_view>

#include "json/reader.h"

namespace quernel::doc::testing {

template <class T>
std::optional<T> read_value(std::string_view text) {
  json::Reader reader(text);
  T value{};
  if (!read_json(reader, value) || !reader.end_of_text()) return std::nullopt;
  return value;
}

// The refusal's text, or "(read)" when the value reads.
template <class T>
std::string read_failure(std::string_view text) {
  json::Reader reader(text);
  T value{};
  if (read_json(reader, value) && reader.end_of_text()) return "(read)";
  return display_text(reader.error());
}

}  // namespace quernel::doc::testing
