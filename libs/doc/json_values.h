#pragma once
// The JSON forms of ids, hashes, enumerations, fixed-point values and grid
// and screen geometry.
//
// Writers append one value; object-shaped values leave out every key whose
// value is its default, so an all-default value is "{}". Readers read one
// value at the reader's position and return false on a refusal, which the
// reader keeps (message and position). Object-shaped values are read from an
// object (keys in any order, unknown keys skipped, none required) or from an
// array of their field values; grid points, sizes and pin slots are then
// tested against the document extent, fixed-point values against the screen
// range.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "doc/fixed.h"
#include "doc/grid.h"
#include "doc/hash.h"
#include "doc/id.h"
#include "doc/out_of_extent.h"
#include "doc/pin_slot.h"
#include "doc/shared_text.h"
#include "doc/values.h"
#include "doc/waypoint.h"
#include "json/reader.h"
#include "json/struct_reader.h"
#include "json/writer.h"

namespace quernel::doc {

// ---- plain JSON values ----

void write_json(json::Writer& writer, const std::string& text);
void write_json(json::Writer& writer, const SharedText& text);
void write_json(json::Writer& writer, bool flag);
bool read_json(json::Reader& reader, std::string& text);
bool read_json(json::Reader& reader, SharedText& text);
bool read_json(json::Reader& reader, bool& flag);

// ---- ids: "b7" ----

template <EntityKind K>
void write_json(json::Writer& writer, Id<K> id) {
  char text[16];
  text[0] = K::letter;
  const auto end = fmt::format_to(text + 1, "{}", id.value);
  writer.string(std::string_view(text, static_cast<size_t>(end - text)));
}

// An id text already read (a string value or an object key); a refusal
// names the text at the reader's position.
template <EntityKind K>
bool read_id_text(json::Reader& reader, std::string_view text, Id<K>& id) {
  // The common spelling first: the letter and up to nine digits, which
  // cannot overflow. Everything else takes the full rules.
  if (text.size() >= 2 && text.size() <= 10 && text[0] == K::letter) {
    std::uint32_t value = 0;
    size_t i = 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (i == text.size()) {
      id = Id<K>{value};
      return true;
    }
  }
  if (const auto number = read_id_number(text, K::letter)) {
    id = Id<K>{*number};
    return true;
  }
  return reader.fail(display_text(BadId{std::string(text), K::word}));
}

template <EntityKind K>
bool read_json(json::Reader& reader, Id<K>& id) {
  static const std::string expectation = id_expectation<K>();
  const auto text = reader.read_string(expectation);
  return text && read_id_text(reader, *text, id);
}

// ---- hashes: 64 hexadecimal digits ----

void write_json(json::Writer& writer, const AssetHash& hash);
bool read_hash_text(json::Reader& reader, std::string_view text, AssetHash& hash);
bool read_json(json::Reader& reader, AssetHash& hash);

// ---- enumerations: the variant name ----

template <DocEnum E>
void write_json(json::Writer& writer, E value) {
  writer.string(variant_name(value));
}

template <DocEnum E>
constexpr std::string_view enum_expectation();
template <>
constexpr std::string_view enum_expectation<Role>() { return "enum Role"; }
template <>
constexpr std::string_view enum_expectation<PinDir>() { return "enum PinDir"; }
template <>
constexpr std::string_view enum_expectation<PinSide>() { return "enum PinSide"; }
template <>
constexpr std::string_view enum_expectation<LabelSide>() { return "enum LabelSide"; }

template <DocEnum E>
bool read_json(json::Reader& reader, E& value) {
  const auto index = json::read_variant(reader, enum_expectation<E>(), EnumNames<E>::names);
  if (!index) return false;
  value = static_cast<E>(*index);
  return true;
}

// ---- fixed point: the raw 64-bit integer ----

void write_json(json::Writer& writer, FracVal value);
bool read_json(json::Reader& reader, FracVal& value);

// ---- object-shaped values ----

void write_json(json::Writer& writer, GridPoint point);
void write_json(json::Writer& writer, GridSize size);
void write_json(json::Writer& writer, const GridRect& rect);
void write_json(json::Writer& writer, PinSlot slot);
void write_json(json::Writer& writer, Waypoint waypoint);
void write_json(json::Writer& writer, ScreenPoint point);
void write_json(json::Writer& writer, ScreenSize size);
void write_json(json::Writer& writer, const ScreenRect& rect);

bool read_json(json::Reader& reader, GridPoint& point);
bool read_json(json::Reader& reader, GridSize& size);
bool read_json(json::Reader& reader, GridRect& rect);
bool read_json(json::Reader& reader, PinSlot& slot);
bool read_json(json::Reader& reader, Waypoint& waypoint);
bool read_json(json::Reader& reader, ScreenPoint& point);
bool read_json(json::Reader& reader, ScreenSize& size);
bool read_json(json::Reader& reader, ScreenRect& rect);

// ---- records and object-shaped values ----

// Reads a value given as an object or as an array of its fields, each field
// read by its own read_json; `fields` are in declared order.
template <size_t N, class... Fields>
bool read_fields(json::Reader& reader, std::string_view expecting,
                 const std::array<std::string_view, N>& names, Fields&... fields) {
  static_assert(sizeof...(Fields) == N);
  return json::read_struct(reader, expecting, names, [&](size_t index) {
           // The field at `index` reads; the fold stops at it.
           size_t i = 0;
           bool ok = false;
           (void)((i++ == index && (ok = read_json(reader, fields), true)) || ...);
           return ok;
         })
      .has_value();
}

// ---- the omission rule ----

// A key is written only when its value differs from the default.
template <class T>
bool is_default(const T& value) {
  return value == T{};
}

template <class T>
void write_field(json::Writer& writer, std::string_view key, const T& value) {
  if (is_default(value)) return;
  writer.key(key);
  write_json(writer, value);
}

// An object of the fields that differ from their defaults, under `names`
// in declared order: the one list a record's reader reads by too.
template <size_t N, class... Fields>
void write_fields(json::Writer& writer, const std::array<std::string_view, N>& names, const Fields&... fields) {
  static_assert(sizeof...(Fields) == N);
  writer.begin_object();
  size_t i = 0;
  (write_field(writer, names[i++], fields), ...);
  writer.end_object();
}

// Text that reads as one value of type T, for tests and callers that hold
// a single value.
template <class T>
std::string to_json(const T& value) {
  json::Writer writer;
  write_json(writer, value);
  return writer.take();
}

}  // namespace quernel::doc
