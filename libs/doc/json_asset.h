#pragma once
// The JSON form of an asset: an object with one key naming the format,
// {"svg":"<source text>"} or {"png":"<standard Base64>"}. Readers also take
// either payload as an array of byte values.

#include <cstdint>
#include <expected>
#include <span>

#include "base/utf8.h"
#include "doc/asset.h"
#include "doc/shared_bytes.h"
#include "json/reader.h"
#include "json/writer.h"

namespace quernel::doc {

namespace png_payload {
// The bytes as standard Base64 with padding, as a JSON string.
void serialize(json::Writer& writer, std::span<const std::uint8_t> bytes);
// Base64 text (strict: canonical padding, nothing outside the alphabet) or
// an array of byte values taken as they are.
bool deserialize(json::Reader& reader, SharedBytes& bytes);
}  // namespace png_payload

namespace svg_payload {
// The bytes as a JSON string; bytes that are not UTF-8 write nothing and
// fail with the place of the first bad sequence.
[[nodiscard]] std::expected<void, base::Utf8Error> serialize(json::Writer& writer, std::span<const std::uint8_t> bytes);
// The string's text as it stands, or an array of byte values (which need
// not be UTF-8).
bool deserialize(json::Reader& reader, SharedBytes& bytes);
}  // namespace svg_payload

// Fails, writing nothing, when an SVG payload is not UTF-8; the whole text
// being written must then be dropped.
[[nodiscard]] std::expected<void, base::Utf8Error> write_json(json::Writer& writer, const Asset& asset);
bool read_json(json::Reader& reader, Asset& asset);

}  // namespace quernel::doc
