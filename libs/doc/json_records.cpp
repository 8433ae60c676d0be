#include "doc/json_records.h"

#include <array>
#include <limits>

#include "json/messages.h"

namespace quernel::doc {
namespace {

constexpr std::string_view kExpectWidth = "a non-zero unsigned 32-bit integer";

}  // namespace

// ---- parts of records ----

void write_json(json::Writer& writer, const std::vector<Waypoint>& waypoints) {
  writer.begin_array();
  for (const Waypoint& waypoint : waypoints) write_json(writer, waypoint);
  writer.end_array();
}

bool read_json(json::Reader& reader, std::vector<Waypoint>& waypoints) {
  if (!reader.begin_array(json::kExpectSequence)) return false;
  waypoints.clear();
  while (reader.next_element()) {
    if (!read_json(reader, waypoints.emplace_back())) return false;
  }
  return !reader.failed();
}

void write_json(json::Writer& writer, const std::optional<NonZeroU32>& width) {
  if (width) {
    writer.unsigned_integer(width->get());
  } else {
    writer.null();
  }
}

bool read_json(json::Reader& reader, std::optional<NonZeroU32>& width) {
  const auto type = reader.peek();
  if (!type) return false;
  if (*type == json::Type::Null) {
    width.reset();
    return reader.read_null(json::kExpectNull);
  }
  const auto value = reader.read_u64(kExpectWidth, 1, std::numeric_limits<std::uint32_t>::max());
  if (!value) return false;
  width = NonZeroU32::make(static_cast<std::uint32_t>(*value));
  return true;
}

void write_json(json::Writer& writer, const Label& label) {
  writer.begin_object();
  write_field(writer, "name", label.name);
  write_field(writer, "side", label.side);
  write_field(writer, "offset", label.offset);
  write_field(writer, "hidden", label.hidden);
  writer.end_object();
}

bool read_json(json::Reader& reader, Label& label) {
  static constexpr std::array<std::string_view, 4> kNames = {"name", "side", "offset", "hidden"};
  return read_fields(reader, "struct Label", kNames, label.name, label.side, label.offset, label.hidden);
}

void write_json(json::Writer& writer, const Icon& icon) {
  writer.begin_object();
  write_field(writer, "asset", icon.asset);
  write_field(writer, "rect", icon.rect);
  writer.end_object();
}

bool read_json(json::Reader& reader, Icon& icon) {
  static constexpr std::array<std::string_view, 2> kNames = {"asset", "rect"};
  return read_fields(reader, "struct Icon", kNames, icon.asset, icon.rect);
}

// ---- records ----

void write_json(json::Writer& writer, const Block& block) {
  writer.begin_object();
  write_field(writer, "parent", block.parent);
  write_field(writer, "rect", block.rect);
  write_field(writer, "locked", block.locked);
  write_field(writer, "role", block.role);
  write_field(writer, "icon", block.icon);
  write_field(writer, "title", block.title);
  write_field(writer, "type_label", block.type_label);
  writer.end_object();
}

bool read_json(json::Reader& reader, Block& block) {
  static constexpr std::array<std::string_view, 7> kNames = {"parent", "rect",  "locked",    "role",
                                                             "icon",   "title", "type_label"};
  return read_fields(reader, "struct Block", kNames, block.parent, block.rect, block.locked, block.role,
                     block.icon, block.title, block.type_label);
}

void write_json(json::Writer& writer, const Pin& pin) {
  writer.begin_object();
  write_field(writer, "owner", pin.owner);
  write_field(writer, "name", pin.name);
  write_field(writer, "type_name", pin.type_name);
  write_field(writer, "tag", pin.tag);
  write_field(writer, "tag_hidden", pin.tag_hidden);
  write_field(writer, "rect", pin.rect);
  write_field(writer, "slot", pin.slot);
  write_field(writer, "dir", pin.dir);
  write_field(writer, "port_accent", pin.port_accent);
  write_field(writer, "flip_lr", pin.flip_lr);
  writer.end_object();
}

bool read_json(json::Reader& reader, Pin& pin) {
  static constexpr std::array<std::string_view, 10> kNames = {
      "owner", "name", "type_name", "tag", "tag_hidden", "rect", "slot", "dir", "port_accent", "flip_lr"};
  return read_fields(reader, "struct Pin", kNames, pin.owner, pin.name, pin.type_name, pin.tag, pin.tag_hidden,
                     pin.rect, pin.slot, pin.dir, pin.port_accent, pin.flip_lr);
}

void write_json(json::Writer& writer, const Route& route) {
  writer.begin_object();
  write_field(writer, "owner", route.owner);
  write_field(writer, "name", route.name);
  write_field(writer, "role", route.role);
  write_field(writer, "waypoints", route.waypoints);
  write_field(writer, "from", route.from);
  write_field(writer, "to", route.to);
  writer.end_object();
}

bool read_json(json::Reader& reader, Route& route) {
  static constexpr std::array<std::string_view, 6> kNames = {"owner", "name", "role", "waypoints", "from", "to"};
  return read_fields(reader, "struct Route", kNames, route.owner, route.name, route.role, route.waypoints,
                     route.from, route.to);
}

void write_json(json::Writer& writer, const RouteLabel& label) {
  writer.begin_object();
  write_field(writer, "owner", label.owner);
  write_field(writer, "pos", label.pos);
  writer.end_object();
}

bool read_json(json::Reader& reader, RouteLabel& label) {
  static constexpr std::array<std::string_view, 2> kNames = {"owner", "pos"};
  return read_fields(reader, "struct RouteLabel", kNames, label.owner, label.pos);
}

void write_json(json::Writer& writer, const Text& text) {
  writer.begin_object();
  write_field(writer, "owner", text.owner);
  write_field(writer, "text", text.text);
  write_field(writer, "pos", text.pos);
  write_field(writer, "role", text.role);
  write_field(writer, "width", text.width);
  writer.end_object();
}

bool read_json(json::Reader& reader, Text& text) {
  static constexpr std::array<std::string_view, 5> kNames = {"owner", "text", "pos", "role", "width"};
  return read_fields(reader, "struct Text", kNames, text.owner, text.text, text.pos, text.role, text.width);
}

void write_json(json::Writer& writer, const Area& area) {
  writer.begin_object();
  write_field(writer, "owner", area.owner);
  write_field(writer, "rect", area.rect);
  write_field(writer, "role", area.role);
  write_field(writer, "title", area.title);
  writer.end_object();
}

bool read_json(json::Reader& reader, Area& area) {
  static constexpr std::array<std::string_view, 4> kNames = {"owner", "rect", "role", "title"};
  return read_fields(reader, "struct Area", kNames, area.owner, area.rect, area.role, area.title);
}

void write_json(json::Writer& writer, const Image& image) {
  writer.begin_object();
  write_field(writer, "owner", image.owner);
  write_field(writer, "asset", image.asset);
  write_field(writer, "rect", image.rect);
  writer.end_object();
}

bool read_json(json::Reader& reader, Image& image) {
  static constexpr std::array<std::string_view, 3> kNames = {"owner", "asset", "rect"};
  return read_fields(reader, "struct Image", kNames, image.owner, image.asset, image.rect);
}

}  // namespace quernel::doc
