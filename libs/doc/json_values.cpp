/*
 * Implements the JSON forms of plain values, hashes, fixed-point values and grid and screen
 * geometry. Grid points, sizes and pin slots are first read into unchecked Raw structs through
 * read_struct. They are then tested by checked(), and accept turns an extent error into the
 * reader's refusal. Rects, waypoints and screen values use the shared key lists with write_fields
 * and read_fields, so their writer and reader agree on names and order. Integer grid fields are
 * written with a zero test of their own instead of write_field.
 */
#include "doc/json_values.h"

#include <array>
#include <utility>

#include "json/messages.h"

namespace quernel::doc {
namespace {

// Turns an extent test into the reader's refusal.
template <class T>
bool accept(json::Reader& reader, const std::expected<T, OutOfExtent>& tested, T& out) {
  // A failed extent test becomes the reader's refusal with that error's text, as in "coordinate
  // 1048577 is outside the document extent (±1048576)". The output is left untouched.
  if (!tested) return reader.fail(display_text(tested.error()));
  out = *tested;
  return true;
}

bool read_i32(json::Reader& reader, std::int32_t& out) {
  // The target is assigned only on success, so a refused value leaves the earlier contents in
  // place.
  const auto value = reader.read_int<std::int32_t>(json::kExpectI32);
  if (value) out = *value;
  return value.has_value();
}

bool read_u32(json::Reader& reader, std::uint32_t& out) {
  const auto value = reader.read_int<std::uint32_t>(json::kExpectU32);
  if (value) out = *value;
  return value.has_value();
}

void write_int_field(json::Writer& writer, std::string_view key, std::int64_t value) {
  // Zero is the default, so its key is left out. For example, GridPoint{0, 3} writes {"y":3}.
  if (value == 0) return;
  writer.key(key);
  writer.integer(value);
}

}  // namespace

void write_json(json::Writer& writer, const std::string& text) { writer.string(text); }
void write_json(json::Writer& writer, const SharedText& text) { writer.string(text.str()); }
void write_json(json::Writer& writer, bool flag) { writer.boolean(flag); }

bool read_json(json::Reader& reader, std::string& text) {
  const auto value = reader.read_string(json::kExpectString);
  // The read characters are copied into text only when a string was read.
  if (value) text.assign(value->data(), value->size());
  return value.has_value();
}

bool read_json(json::Reader& reader, SharedText& text) {
  // The value is read into a local string first, so a refusal leaves the SharedText unchanged.
  std::string read;
  if (!read_json(reader, read)) return false;
  text = std::move(read);
  return true;
}

bool read_json(json::Reader& reader, bool& flag) {
  const auto value = reader.read_bool(json::kExpectBool);
  if (value) flag = *value;
  return value.has_value();
}

// The hash bytes are written as hexadecimal text, 64 digits for the 32 bytes the tests build.
void write_json(json::Writer& writer, const AssetHash& hash) { writer.string(hex_text(hash.bytes)); }

bool read_hash_text(json::Reader& reader, std::string_view text, AssetHash& hash) {
  const auto bytes = read_hex32(text);
  // A parse error becomes the reader's refusal with the parser's display text, and the hash is
  // left unchanged.
  if (!bytes) return reader.fail(display_text(bytes.error()));
  hash = AssetHash{*bytes};
  return true;
}

bool read_json(json::Reader& reader, AssetHash& hash) {
  const auto text = reader.read_string(json::kExpectString);
  // The short-circuit skips the hex parse when no string was read.
  return text && read_hash_text(reader, *text, hash);
}

void write_json(json::Writer& writer, FracVal value) { writer.integer(value.raw); }

bool read_json(json::Reader& reader, FracVal& value) {
  const auto raw = reader.read_i64(json::kExpectI64);
  // The raw integer is read first and then range-tested by checked(), so an integer outside the
  // range is refused by accept at the reader's position.
  return raw && accept(reader, checked(*raw), value);
}

// Keys in declared order of the values written and read field by field.
constexpr std::array<std::string_view, 2> kGridRectFields = {"top_left", "size"};
constexpr std::array<std::string_view, 2> kWaypointFields = {"pos", "locked"};
constexpr std::array<std::string_view, 2> kScreenPointFields = {"x", "y"};
constexpr std::array<std::string_view, 2> kScreenSizeFields = {"w", "h"};
constexpr std::array<std::string_view, 2> kScreenRectFields = {"top_left", "size"};

// Each coordinate is omitted at zero, so the origin writes as "{}".
void write_json(json::Writer& writer, GridPoint point) {
  writer.begin_object();
  write_int_field(writer, "x", point.x);
  write_int_field(writer, "y", point.y);
  writer.end_object();
}

void write_json(json::Writer& writer, GridSize size) {
  writer.begin_object();
  write_int_field(writer, "w", size.w);
  write_int_field(writer, "h", size.h);
  writer.end_object();
}

void write_json(json::Writer& writer, const GridRect& rect) {
  write_fields(writer, kGridRectFields, rect.top_left, rect.size);
}

void write_json(json::Writer& writer, PinSlot slot) {
  writer.begin_object();
  // The side is left out when it is the default, and a zero offset is left out too.
  write_field(writer, "side", slot.side);
  write_int_field(writer, "offset", slot.offset);
  writer.end_object();
}

void write_json(json::Writer& writer, Waypoint waypoint) {
  write_fields(writer, kWaypointFields, waypoint.pos, waypoint.locked);
}

void write_json(json::Writer& writer, ScreenPoint point) {
  write_fields(writer, kScreenPointFields, point.x, point.y);
}

void write_json(json::Writer& writer, ScreenSize size) {
  write_fields(writer, kScreenSizeFields, size.w, size.h);
}

void write_json(json::Writer& writer, const ScreenRect& rect) {
  write_fields(writer, kScreenRectFields, rect.top_left, rect.size);
}

bool read_json(json::Reader& reader, GridPoint& point) {
  static constexpr std::array<std::string_view, 2> kNames = {"x", "y"};
  // read_struct fills the unchecked raw point by index, so the extent test runs only on a complete
  // read.
  RawGridPoint raw;
  const bool read = json::read_struct(reader, "struct RawGridPoint", kNames, [&](size_t i) {
                      // Index 0 is "x" and index 1 is "y", matching kNames and the keys the writer
                      // uses.
                      return read_i32(reader, i == 0 ? raw.x : raw.y);
                    }).has_value();
  return read && accept(reader, checked(raw), point);
}

bool read_json(json::Reader& reader, GridSize& size) {
  static constexpr std::array<std::string_view, 2> kNames = {"w", "h"};
  RawGridSize raw;
  const bool read = json::read_struct(reader, "struct RawGridSize", kNames, [&](size_t i) {
                      // Sizes are read as unsigned 32-bit values, so a negative width or height is
                      // refused before the extent test runs.
                      return read_u32(reader, i == 0 ? raw.w : raw.h);
                    }).has_value();
  return read && accept(reader, checked(raw), size);
}

bool read_json(json::Reader& reader, GridRect& rect) {
  return read_fields(reader, "struct GridRect", kGridRectFields, rect.top_left, rect.size);
}

bool read_json(json::Reader& reader, PinSlot& slot) {
  static constexpr std::array<std::string_view, 2> kNames = {"side", "offset"};
  RawPinSlot raw;
  const bool read = json::read_struct(reader, "struct RawPinSlot", kNames, [&](size_t i) {
                      // Index 0 reads the side through the enumeration reader, and index 1 reads
                      // the offset as an unsigned 32-bit value.
                      return i == 0 ? read_json(reader, raw.side) : read_u32(reader, raw.offset);
                    }).has_value();
  return read && accept(reader, checked(raw), slot);
}

bool read_json(json::Reader& reader, Waypoint& waypoint) {
  // pos is a GridPoint, so waypoint positions pass the same extent test as any other grid point.
  return read_fields(reader, "struct Waypoint", kWaypointFields, waypoint.pos, waypoint.locked);
}

bool read_json(json::Reader& reader, ScreenPoint& point) {
  // Each coordinate is a FracVal, so its reader applies the range test to x and y.
  return read_fields(reader, "struct ScreenPoint", kScreenPointFields, point.x, point.y);
}

bool read_json(json::Reader& reader, ScreenSize& size) {
  return read_fields(reader, "struct ScreenSize", kScreenSizeFields, size.w, size.h);
}

bool read_json(json::Reader& reader, ScreenRect& rect) {
  return read_fields(reader, "struct ScreenRect", kScreenRectFields, rect.top_left, rect.size);
}

}  // namespace quernel::doc
