/*
 * Reads an enumeration variant either as a string holding its name or as an object with a single
 * key naming it and a null value. Strings go through Reader::read_name, which matches raw names
 * without decoding. Object keys are matched by a linear search that fails with unknown_variant.
 */
#include "json/struct_reader.h"

namespace quernel::json {
namespace {

std::optional<size_t> find_variant(Reader& reader, std::string_view name,
                                   std::span<const std::string_view> names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (same_name(names[i], name)) return i;
  }
  reader.fail(unknown_variant(name, names));
  return std::nullopt;
}

}  // namespace

std::optional<size_t> read_variant(Reader& reader, std::string_view expecting,
                                   std::span<const std::string_view> names) {
  const auto type = reader.peek();
  if (!type) return std::nullopt;
  if (*type == Type::String) {
    std::string_view name;
    // Returns -1 on a refusal, names.size() when the string names no variant, else the variant's
    // index.
    const ptrdiff_t index = reader.read_name(names, name, expecting);
    if (index < 0) return std::nullopt;
    if (static_cast<size_t>(index) == names.size()) {
      reader.fail(unknown_variant(name, names));
      return std::nullopt;
    }
    return static_cast<size_t>(index);
  }
  if (*type == Type::Object) {
    if (!reader.begin_object(expecting)) return std::nullopt;
    std::string_view key;
    // next_key also returns false after a refusal. The following fail then keeps that first error,
    // because refusals stick.
    if (!reader.next_key(key)) {
      // An empty object names no variant.
      reader.fail("expected value");
      return std::nullopt;
    }
    const auto index = find_variant(reader, key, names);
    if (!index) return std::nullopt;
    if (!reader.read_null(kExpectNull)) return std::nullopt;
    // A second key makes end_object refuse it with "expected value".
    if (!reader.end_object()) return std::nullopt;
    return index;
  }
  reader.fail_invalid_type(expecting);
  return std::nullopt;
}

}  // namespace quernel::json
