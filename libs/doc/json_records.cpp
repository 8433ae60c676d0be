/*
 * Gives every document record and its label and icon a JSON writer and reader by pairing the
 * record's fields with one constant key list. write_fields and read_fields from json_values.h walk
 * that same list, so the written key order, the positional order of the array form and the key
 * names all come from one place. Waypoint lists and optional text widths have their own overloads,
 * which the record readers and writers reach through overload resolution. Every reader returns
 * false after the reader has recorded a refusal.
 */
#include "doc/json_records.h"

#include <array>
#include <limits>

#include "json/messages.h"

namespace quernel::doc {
namespace {

// The expectation text shown when a width is refused, as in "invalid value: integer `0`, expected
// a non-zero unsigned 32-bit integer".
constexpr std::string_view kExpectWidth = "a non-zero unsigned 32-bit integer";

// Each record's keys in declared order, for its writer and its reader alike.
constexpr std::array<std::string_view, 4> kLabelFields = {"name", "side", "offset", "hidden"};
// Each list's length must equal the number of fields passed with it, and the static_assert in
// write_fields and read_fields enforces this. Reordering a list changes both the written key order
// and which field each array-form element fills.
constexpr std::array<std::string_view, 2> kIconFields = {"asset", "rect"};
constexpr std::array<std::string_view, 7> kBlockFields = {"parent", "rect",  "locked",    "role",
                                                          "icon",   "title", "type_label"};
constexpr std::array<std::string_view, 10> kPinFields = {"owner", "name", "type_name", "tag",         "tag_hidden",
                                                         "rect",  "slot", "dir",       "port_accent", "flip_lr"};
constexpr std::array<std::string_view, 6> kRouteFields = {"owner", "name", "role", "waypoints", "from", "to"};
constexpr std::array<std::string_view, 2> kRouteLabelFields = {"owner", "pos"};
constexpr std::array<std::string_view, 5> kTextFields = {"owner", "text", "pos", "role", "width"};
constexpr std::array<std::string_view, 4> kAreaFields = {"owner", "rect", "role", "title"};
constexpr std::array<std::string_view, 3> kImageFields = {"owner", "asset", "rect"};

}  // namespace

// ---- parts of records ----

void write_json(json::Writer& writer, const std::vector<Waypoint>& waypoints) {
  // An empty list still writes "[]" here. Inside a record, however, write_field drops an empty
  // list because it equals the default vector.
  writer.begin_array();
  for (const Waypoint& waypoint : waypoints) write_json(writer, waypoint);
  writer.end_array();
}

bool read_json(json::Reader& reader, std::vector<Waypoint>& waypoints) {
  // Anything other than an array is refused with the sequence expectation, as in "invalid type:
  // map, expected a sequence".
  if (!reader.begin_array(json::kExpectSequence)) return false;
  // The list is cleared so that reading replaces the earlier contents instead of appending to
  // them.
  waypoints.clear();
  while (reader.next_element()) {
    // Each element is default-constructed in place and then filled. On failure the partly read
    // element stays in the vector, but false is returned.
    if (!read_json(reader, waypoints.emplace_back())) return false;
  }
  // next_element returns false both at the end of the array and on an error, so failed() tells the
  // two apart.
  return !reader.failed();
}

void write_json(json::Writer& writer, const std::optional<NonZeroU32>& width) {
  // An absent width writes null. Inside a record an empty optional is the default, so its key is
  // left out entirely.
  if (width) {
    writer.unsigned_integer(width->get());
  } else {
    writer.null();
  }
}

bool read_json(json::Reader& reader, std::optional<NonZeroU32>& width) {
  // The next value is peeked without consuming it, to choose between null and a number. A failed
  // peek returns false.
  const auto type = reader.peek();
  if (!type) return false;
  if (*type == json::Type::Null) {
    // The width is cleared before the null is consumed, so a null always leaves no width.
    width.reset();
    return reader.read_null(json::kExpectNull);
  }
  // The bounds 1 and the 32-bit maximum refuse 0, -3 and 4294967296 with kExpectWidth. Because of
  // the upper bound, the narrowing cast below keeps every bit.
  const auto value = reader.read_u64(kExpectWidth, 1, std::numeric_limits<std::uint32_t>::max());
  if (!value) return false;
  width = NonZeroU32::make(static_cast<std::uint32_t>(*value));
  return true;
}

void write_json(json::Writer& writer, const Label& label) {
  write_fields(writer, kLabelFields, label.name, label.side, label.offset, label.hidden);
}

bool read_json(json::Reader& reader, Label& label) {
  // The "struct Label" string is the expectation shown in refusals, as in "expected struct Label"
  // for "title":7.
  return read_fields(reader, "struct Label", kLabelFields, label.name, label.side, label.offset, label.hidden);
}

void write_json(json::Writer& writer, const Icon& icon) { write_fields(writer, kIconFields, icon.asset, icon.rect); }

bool read_json(json::Reader& reader, Icon& icon) {
  return read_fields(reader, "struct Icon", kIconFields, icon.asset, icon.rect);
}

// ---- records ----

void write_json(json::Writer& writer, const Block& block) {
  // The arguments must follow kBlockFields one for one. The title and type label use the Label
  // overload, and the icon uses the Icon overload.
  write_fields(writer, kBlockFields, block.parent, block.rect, block.locked, block.role, block.icon, block.title,
               block.type_label);
}

bool read_json(json::Reader& reader, Block& block) {
  return read_fields(reader, "struct Block", kBlockFields, block.parent, block.rect, block.locked, block.role,
                     block.icon, block.title, block.type_label);
}

void write_json(json::Writer& writer, const Pin& pin) {
  write_fields(writer, kPinFields, pin.owner, pin.name, pin.type_name, pin.tag, pin.tag_hidden, pin.rect, pin.slot,
               pin.dir, pin.port_accent, pin.flip_lr);
}

bool read_json(json::Reader& reader, Pin& pin) {
  return read_fields(reader, "struct Pin", kPinFields, pin.owner, pin.name, pin.type_name, pin.tag, pin.tag_hidden,
                     pin.rect, pin.slot, pin.dir, pin.port_accent, pin.flip_lr);
}

void write_json(json::Writer& writer, const Route& route) {
  // route.waypoints resolves to the vector overload above.
  write_fields(writer, kRouteFields, route.owner, route.name, route.role, route.waypoints, route.from, route.to);
}

bool read_json(json::Reader& reader, Route& route) {
  return read_fields(reader, "struct Route", kRouteFields, route.owner, route.name, route.role, route.waypoints,
                     route.from, route.to);
}

void write_json(json::Writer& writer, const RouteLabel& label) {
  write_fields(writer, kRouteLabelFields, label.owner, label.pos);
}

bool read_json(json::Reader& reader, RouteLabel& label) {
  return read_fields(reader, "struct RouteLabel", kRouteLabelFields, label.owner, label.pos);
}

void write_json(json::Writer& writer, const Text& text) {
  // text.width resolves to the optional overload, which writes an integer or null.
  write_fields(writer, kTextFields, text.owner, text.text, text.pos, text.role, text.width);
}

bool read_json(json::Reader& reader, Text& text) {
  return read_fields(reader, "struct Text", kTextFields, text.owner, text.text, text.pos, text.role, text.width);
}

void write_json(json::Writer& writer, const Area& area) {
  write_fields(writer, kAreaFields, area.owner, area.rect, area.role, area.title);
}

bool read_json(json::Reader& reader, Area& area) {
  return read_fields(reader, "struct Area", kAreaFields, area.owner, area.rect, area.role, area.title);
}

void write_json(json::Writer& writer, const Image& image) {
  // image.asset is a hash, so it is written as hexadecimal text through its own overload.
  write_fields(writer, kImageFields, image.owner, image.asset, image.rect);
}

bool read_json(json::Reader& reader, Image& image) {
  return read_fields(reader, "struct Image", kImageFields, image.owner, image.asset, image.rect);
}

}  // namespace quernel::doc
