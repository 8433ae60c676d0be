// The envelope's reader: a strict pull over the text, never a tree of it.
// The first refusal sticks in the reader and ends the read; read_json hands
// its message and place on, from_json drops them.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/envelope_variants.h"
#include "doc/json_asset.h"
#include "doc/json_records.h"
#include "editor/edit/clipboard.h"
#include "json/error.h"
#include "json/messages.h"
#include "json/reader.h"
#include "json/struct_reader.h"
#include "store/document_file.h"

namespace quernel::editor::edit {
namespace {

using json::Reader;

// Deep enough for every record form; deeper text is refused, not followed.
constexpr int kNestingLimit = 127;

constexpr std::array<std::string_view, 2> kBodyKeys = {"snapshot", "origin"};
constexpr std::array<std::string_view, 1> kCutKeys = {"from"};

// An object (never its array form) whose keys in `names` are each read once
// by `read_value(index)` and all required; other keys are skipped.
template <size_t N, class ReadValue>
bool read_required_fields(Reader& reader, std::string_view expecting, const std::array<std::string_view, N>& names,
                          ReadValue&& read_value) {
  const auto type = reader.peek();
  if (!type) return false;
  if (*type != json::Type::Object) return reader.fail_invalid_type(expecting);
  const auto seen = json::read_struct(reader, expecting, names, read_value);
  if (!seen) return false;
  for (size_t index = 0; index < N; ++index)
    if ((*seen & (std::uint32_t{1} << index)) == 0) return reader.fail(json::missing_field(names[index]));
  return true;
}

// [["b1",{..}], ..]: every entry exactly the id text of the list's kind and
// the record in its document-file form.
template <doc::EntityKind K>
bool read_entries(Reader& reader, Snapshot::Entries<K>& entries) {
  if (!reader.begin_array("a list of entries")) return false;
  while (reader.next_element()) {
    if (!reader.begin_array("an entry of an id and a record")) return false;
    doc::Id<K> id;
    if (!reader.next_element() || !doc::read_json(reader, id)) return reader.fail("an entry without its id");
    auto& entry = entries.emplace_back(id, doc::record_t<K>{});
    if (!reader.next_element() || !doc::read_json(reader, entry.second)) {
      return reader.fail("an entry without its record");
    }
    if (!reader.end_array()) return false;
  }
  return !reader.failed();
}

bool read_assets(Reader& reader, std::vector<doc::Asset>& assets) {
  if (!reader.begin_array("a list of payloads")) return false;
  while (reader.next_element()) {
    if (!doc::read_json(reader, assets.emplace_back())) return false;
  }
  return !reader.failed();
}

bool read_snapshot(Reader& reader, Snapshot& snapshot) {
  return read_required_fields(reader, "a snapshot", kSnapshotLists, [&](size_t index) {
    if (index == kSnapshotLists.size() - 1) return read_assets(reader, snapshot.assets);
    bool read = false;
    size_t list = 0;
    doc::for_each_kind([&]<doc::EntityKind K>() {
      if (list++ == index) read = read_entries<K>(reader, snapshot.entries<K>());
    });
    return read;
  });
}

// Decimal digits and nothing else: no sign (not even on 0), fraction or
// exponent; at most 2^64 - 1.
bool read_nonce(Reader& reader, store::DocumentNonce& nonce) {
  const auto type = reader.peek();
  if (!type) return false;
  if (*type != json::Type::Number) return reader.fail_invalid_type("a document nonce");
  const auto text = reader.skip_raw();
  if (!text) return false;
  std::uint64_t value = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') return reader.fail("a document nonce is decimal digits only");
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return reader.fail("a document nonce beyond 64 bits");
    value = value * 10 + digit;
  }
  nonce = store::DocumentNonce{value};
  return true;
}

// "Copy", or {"Cut":{"from":N}}.
std::optional<Origin> read_origin(Reader& reader) {
  const auto type = reader.peek();
  if (!type) return std::nullopt;
  if (*type == json::Type::String) {
    const auto name = reader.read_string("an origin");
    if (!name || *name != "Copy") {
      reader.fail("an unknown origin");
      return std::nullopt;
    }
    return Origin::Copy{};
  }
  std::string_view key;
  if (!reader.begin_object("an origin") || !reader.next_key(key) || key != "Cut") {
    reader.fail("an unknown origin");
    return std::nullopt;
  }
  Origin::Cut cut{};
  if (!read_required_fields(reader, "a cut origin", kCutKeys, [&](size_t) { return read_nonce(reader, cut.from); })) {
    return std::nullopt;
  }
  if (!reader.end_object()) return std::nullopt;
  return cut;
}

template <class Body>
std::optional<Body> read_body(Reader& reader) {
  Snapshot snapshot;
  std::optional<Origin> origin;
  const bool read = read_required_fields(reader, "a clipboard body", kBodyKeys, [&](size_t index) {
    if (index == 0) return read_snapshot(reader, snapshot);
    origin = read_origin(reader);
    return origin.has_value();
  });
  if (!read) return std::nullopt;
  return Body{std::move(snapshot), std::move(*origin)};
}

// `key_of_document` is set when the outer object's key is one a document
// file gives a meaning, so that a refusal can say what the text is.
std::optional<Clipboard> read_envelope(Reader& reader, bool& key_of_document) {
  std::string_view key;
  if (!reader.begin_object("a clipboard envelope")) return std::nullopt;
  const ptrdiff_t variant = reader.next_field(doc::ENVELOPE_VARIANTS, key);
  if (variant < 0) {
    if (!reader.failed()) reader.fail("an empty object, expected a clipboard envelope");
    return std::nullopt;
  }
  if (variant >= static_cast<ptrdiff_t>(doc::ENVELOPE_VARIANTS.size())) {
    key_of_document = store::document_file::is_document_key(key);
    reader.fail(json::unknown_variant(key, doc::ENVELOPE_VARIANTS));
    return std::nullopt;
  }
  std::optional<Clipboard> clipboard;
  if (variant == 0) {
    if (auto body = read_body<Clipboard::V2>(reader)) clipboard.emplace(std::move(*body));
  } else {
    if (auto body = read_body<Clipboard::PinsV2>(reader)) clipboard.emplace(std::move(*body));
  }
  if (!clipboard || !reader.end_object() || !reader.end_of_text()) return std::nullopt;
  return clipboard;
}

}  // namespace

std::optional<Clipboard> Clipboard::from_json(std::string_view text) {
  Reader reader(text, kNestingLimit);
  bool key_of_document = false;
  return read_envelope(reader, key_of_document);
}

std::expected<Clipboard, EnvelopeRefusal> Clipboard::read_json(std::string_view text) {
  Reader reader(text, kNestingLimit);
  bool key_of_document = false;
  if (auto clipboard = read_envelope(reader, key_of_document)) return std::move(*clipboard);
  // Every refusal above fails the reader; the fallback keeps a reason anyway.
  std::string reason = reader.failed() ? display_text(reader.error()) : "not a clipboard envelope";
  if (key_of_document) reason += "; the text is a document file, which store::document_file::parse opens";
  return std::unexpected(EnvelopeRefusal{std::move(reason)});
}

}  // namespace quernel::editor::edit
