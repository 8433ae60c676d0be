#pragma once
// The document-file text of a document, written with the record writers in
// the form the file reader takes. The engine never writes document files;
// tests, benchmarks and fuzz seeds need their text all the same.

#include <optional>
#include <string>

#include "doc/document.h"
#include "doc/json_asset.h"
#include "doc/json_records.h"
#include "json/writer.h"

namespace quernel::store::testing {

// None when an SVG asset holds bytes that are not UTF-8.
inline std::optional<std::string> document_text(const doc::Document& document) {
  const doc::Content& content = document.content();
  json::Writer writer;
  writer.begin_object();
  writer.key("version");
  writer.unsigned_integer(content.version.value);
  doc::write_field(writer, "name", content.title_block.name);
  doc::write_field(writer, "top", content.title_block.top);
  static constexpr std::string_view kMapKeys[] = {"blocks", "pins", "routes", "route_labels",
                                                  "texts",  "areas", "images"};
  size_t kind = 0;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    writer.key(kMapKeys[kind++]);
    writer.begin_object();
    for (const auto& [id, record] : content.records<K>()) {
      writer.key(doc::display_text(id));
      doc::write_json(writer, *record);
    }
    writer.end_object();
  });
  writer.key("assets");
  writer.begin_object();
  for (const auto& [hash, asset] : content.assets) {
    writer.key(doc::display_text(hash));
    if (!doc::write_json(writer, asset)) return std::nullopt;
  }
  writer.end_object();
  writer.end_object();
  return writer.take();
}

}  // namespace quernel::store::testing
