#pragma once
// Readers of the two shapes a record takes in JSON: an object of named
// fields, or an array of the field values in declared order; and of
// enumerations given by variant name.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "json/messages.h"
#include "json/reader.h"

namespace quernel::json {

// Equality of short texts such as field names.
inline bool same_name(std::string_view a, std::string_view b) { return Reader::same_text(a, b); }

// Reads a record at the reader's position. As an object: keys in any order,
// each field at most once ("duplicate field `x`"), keys that name no field
// skipped with their values. As an array: up to N values in field order,
// fewer leaving the rest alone, more refused. Anything else is a type
// mismatch expecting `expecting`. `read_field(i)` reads the value of field i
// and returns false on a refusal. Fields that do not appear are left as the
// caller set them (their defaults). Returns the set of fields read as bits,
// or none on a refusal.
template <size_t N, class ReadField>
std::optional<uint32_t> read_struct(Reader& reader, std::string_view expecting,
                                    const std::array<std::string_view, N>& names,
                                    ReadField&& read_field) {
  static_assert(N <= 32);
  const auto type = reader.peek();
  if (!type) return std::nullopt;
  uint32_t seen = 0;
  if (*type == Type::Object) {
    if (!reader.begin_object(expecting)) return std::nullopt;
    std::string_view key;
    for (;;) {
      const ptrdiff_t found = reader.next_field(names, key);
      if (found < 0) break;
      const auto index = static_cast<size_t>(found);
      if (index == N) {
        if (!reader.skip()) return std::nullopt;
        continue;
      }
      const uint32_t bit = uint32_t{1} << index;
      if (seen & bit) {
        reader.fail(duplicate_field(names[index]));
        return std::nullopt;
      }
      seen |= bit;
      if (!read_field(index)) return std::nullopt;
    }
    if (reader.failed()) return std::nullopt;
    return seen;
  }
  if (*type == Type::Array) {
    if (!reader.begin_array(expecting)) return std::nullopt;
    for (size_t index = 0; index < N; ++index) {
      if (!reader.next_element()) {
        if (reader.failed()) return std::nullopt;
        return seen;
      }
      if (!read_field(index)) return std::nullopt;
      seen |= uint32_t{1} << index;
    }
    if (!reader.end_array()) return std::nullopt;
    return seen;
  }
  reader.fail_invalid_type(expecting);
  return std::nullopt;
}

// Reads an enumeration given as the name of its variant ("East") or as an
// object whose one key names it and holds null ({"East":null}). Names match
// exactly. Returns the variant's index.
std::optional<size_t> read_variant(Reader& reader, std::string_view expecting,
                                   std::span<const std::string_view> names);

}  // namespace quernel::json
