// The envelope's writer: the variant, the snapshot's eight lists in their
// fixed order (each always present), then the origin.
#include <optional>
#include <string>

#include "doc/envelope_variants.h"
#include "doc/json_asset.h"
#include "doc/json_records.h"
#include "editor/edit/clipboard.h"
#include "json/writer.h"

namespace quernel::editor::edit {
namespace {

// Each entry is written as a two-element array of id then record, for example
// ["x6",{"owner":"r3"}] for a route label. An empty list still writes [].
template <doc::EntityKind K>
void write_entries(json::Writer& writer, const Snapshot::Entries<K>& entries) {
  writer.begin_array();
  for (const auto& [id, record] : entries) {
    writer.begin_array();
    doc::write_json(writer, id);
    doc::write_json(writer, record);
    writer.end_array();
  }
  writer.end_array();
}

// False when a payload does not write; the writer's text is then dropped.
bool write_snapshot(json::Writer& writer, const Snapshot& snapshot) {
  writer.begin_object();
  // Walks kSnapshotLists in step with for_each_kind and ends on the payload key.
  size_t list = 0;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    writer.key(kSnapshotLists[list++]);
    write_entries<K>(writer, snapshot.entries<K>());
  });
  writer.key(kSnapshotLists[list]);
  writer.begin_array();
  for (const doc::Asset& asset : snapshot.assets)
    if (!doc::write_json(writer, asset)) return false;
  writer.end_array();
  writer.end_object();
  return true;
}

// A copy writes the bare string "Copy"; a cut writes {"Cut":{"from":n}}, with n the nonce written
// as an unsigned number.
void write_origin(json::Writer& writer, const Origin& origin) {
  const auto from = origin.cut_from();
  if (!from) {
    writer.string("Copy");
    return;
  }
  writer.begin_object();
  writer.key("Cut");
  writer.begin_object();
  writer.key("from");
  writer.unsigned_integer(from->value);
  writer.end_object();
  writer.end_object();
}

}  // namespace

std::optional<std::string> Clipboard::to_json() const {
  json::Writer writer;
  writer.begin_object();
  // Nothing else in this text depends on is_pins, so the variant key alone tells a pins envelope
  // from an ordinary one.
  writer.key(is_pins() ? doc::ENVELOPE_PINS_V2 : doc::ENVELOPE_V2);
  writer.begin_object();
  writer.key("snapshot");
  // A payload that fails to write abandons the half-built text, and the whole result is then none
  // rather than a partial envelope.
  if (!write_snapshot(writer, snapshot())) return std::nullopt;
  writer.key("origin");
  write_origin(writer, origin());
  writer.end_object();
  writer.end_object();
  return writer.take();
}

}  // namespace quernel::editor::edit
