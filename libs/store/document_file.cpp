#include "store/document_file.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "doc/envelope_variants.h"
#include "doc/json_asset.h"
#include "doc/json_records.h"
#include "doc/repeat_sharing.h"
#include "doc/unsupported_version.h"
#include "json/messages.h"
#include "json/reader.h"
#include "store/map_entries.h"

namespace quernel::store::document_file {
namespace {

using json::Reader;

// The top-level keys read as they come, in the order of their bits.
constexpr std::array<std::string_view, 9> kReadKeys = {"version", "blocks", "pins",  "routes", "route_labels",
                                                       "texts",   "areas",  "images", "assets"};

// An entity map: id text to record. A key given twice keeps the later
// record, which replaces the earlier one as soon as it is read.
template <doc::EntityKind K>
bool read_records(Reader& reader, doc::RecordMap<K>& map) {
  using Record = doc::record_t<K>;
  if (!reader.begin_object(json::kExpectMap)) return false;
  MapEntries<doc::Id<K>, std::shared_ptr<const Record>> entries;
  doc::RepeatSharing<Record> records;
  std::string_view key;
  while (reader.next_key(key)) {
    doc::Id<K> id;
    if (!doc::read_id_text(reader, key, id)) return false;
    // Read straight into the record's shared home: no copy, no move.
    auto record = std::make_shared<Record>();
    if (!doc::read_json(reader, *record)) return false;
    entries.put(id, records.share(std::move(record)));
  }
  if (reader.failed()) return false;
  map = doc::RecordMap<K>::from_sorted(std::move(entries).take());
  return true;
}

// The asset map: hash text to payload. A key given twice keeps the later one.
bool read_assets(Reader& reader, doc::AssetMap& map) {
  if (!reader.begin_object(json::kExpectMap)) return false;
  MapEntries<doc::AssetHash, doc::Asset> entries;
  std::string_view key;
  while (reader.next_key(key)) {
    doc::AssetHash hash;
    if (!doc::read_hash_text(reader, key, hash)) return false;
    doc::Asset asset;
    if (!doc::read_json(reader, asset)) return false;
    entries.put(hash, std::move(asset));
  }
  if (reader.failed()) return false;
  map = doc::AssetMap::from_sorted(std::move(entries).take());
  return true;
}

bool read_version(Reader& reader, doc::FormatVersion& version) {
  const auto value = reader.read_int<uint32_t>(json::kExpectU32);
  if (!value) return false;
  if (doc::FormatVersion{*value} > doc::NEWEST_FORMAT_VERSION) {
    return reader.fail(display_text(doc::UnsupportedVersion{*value}));
  }
  version = doc::FormatVersion{*value};
  return true;
}

bool read_keyed(Reader& reader, size_t index, doc::Content& content) {
  switch (index) {
    case 0: return read_version(reader, content.version);
    case 1: return read_records(reader, content.blocks);
    case 2: return read_records(reader, content.pins);
    case 3: return read_records(reader, content.routes);
    case 4: return read_records(reader, content.route_labels);
    case 5: return read_records(reader, content.texts);
    case 6: return read_records(reader, content.areas);
    case 7: return read_records(reader, content.images);
    default: return read_assets(reader, content.assets);
  }
}

// A title-block key whose value was set aside as text until the document
// closed.
struct SetAside {
  bool is_top = false;
  std::string_view value;
};

// Reads a set-aside value; a refusal surfaces where the outer reader stands.
template <class T>
bool read_set_aside(Reader& outer, std::string_view value, T& out) {
  Reader inner(value);
  if (doc::read_json(inner, out)) return true;
  return outer.fail(inner.error().message);
}

// `envelope` is set when "version" is missing from an object whose one key
// names an envelope variant: the text is a clipboard envelope.
bool read_content(Reader& reader, doc::Content& content, bool& envelope) {
  if (!reader.begin_object("struct Content")) return false;
  uint32_t seen = 0;
  size_t keys = 0;
  bool variant_key = false;
  // The title-block keys in text order, up to the first repeat of either:
  // the repeat is refused when the document closes, so nothing after it
  // matters (and a file repeating "name" a million times keeps three views).
  std::vector<SetAside> title_keys;
  bool title_repeated = false;
  std::string_view key;
  while (reader.next_key(key)) {
    variant_key = ++keys == 1 && std::ranges::find(doc::ENVELOPE_VARIANTS, key) != doc::ENVELOPE_VARIANTS.end();
    size_t index = 0;
    while (index < kReadKeys.size() && kReadKeys[index] != key) ++index;
    if (index < kReadKeys.size()) {
      const uint32_t bit = uint32_t{1} << index;
      if (seen & bit) return reader.fail(json::duplicate_field(kReadKeys[index]));
      seen |= bit;
      if (!read_keyed(reader, index, content)) return false;
      continue;
    }
    const bool is_name = key == "name";
    const bool is_top = key == "top";
    // Every other key is well-formed JSON, read and dropped.
    const auto value = reader.skip_raw();
    if (!value) return false;
    if ((is_name || is_top) && !title_repeated) {
      title_repeated = std::ranges::any_of(title_keys, [&](const SetAside& e) { return e.is_top == is_top; });
      title_keys.push_back(SetAside{is_top, *value});
    }
  }
  if (reader.failed()) return false;
  if ((seen & 1u) == 0) {
    envelope = variant_key && keys == 1;
    return reader.fail(json::missing_field("version"));
  }
  bool name_seen = false;
  bool top_seen = false;
  for (const SetAside& entry : title_keys) {
    bool& seen_before = entry.is_top ? top_seen : name_seen;
    if (seen_before) return reader.fail(json::duplicate_field(entry.is_top ? "top" : "name"));
    seen_before = true;
    const bool read = entry.is_top ? read_set_aside(reader, entry.value, content.title_block.top)
                                   : read_set_aside(reader, entry.value, content.title_block.name);
    if (!read) return false;
  }
  return true;
}

ParseFailure failure_of(const json::Error& error, std::string_view text, std::string_view name,
                        std::string_view note = {}) {
  return ParseFailure{
      .message = display_text(error),
      .span = span_at(text, error.position.line, error.position.column),
      .src = NamedSource{.name = std::string(name), .text = std::string(text)},
      .note = std::string(note),
  };
}

}  // namespace

bool is_document_key(std::string_view key) {
  return key == "name" || key == "top" || std::ranges::find(kReadKeys, key) != kReadKeys.end();
}

std::expected<doc::Document, ParseFailure> parse(std::string_view text, std::string_view name) {
  Reader reader(text);
  doc::Content content;
  bool envelope = false;
  if (!read_content(reader, content, envelope))
    return std::unexpected(failure_of(reader.error(), text, name, envelope ? ENVELOPE_NOTE : ""));
  doc::Document document(std::move(content));
  if (!reader.end_of_text()) return std::unexpected(failure_of(reader.error(), text, name));
  return document;
}

}  // namespace quernel::store::document_file
