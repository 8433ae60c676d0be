/*
 * Converts an image asset to and from JSON as an object with one key, "svg" or "png", that names
 * the format. Writing puts SVG bytes in as a string after a UTF-8 check, and PNG bytes as base64.
 * Reading also accepts a plain array of byte values for either format. Each reader peeks at the
 * value's type before dispatching, and every failure goes through the reader's fail calls and
 * returns false.
 */
#include "doc/json_asset.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "doc/base64.h"
#include "json/messages.h"

namespace quernel::doc {
namespace {

// The allowed keys, listed in unknown-variant messages.
constexpr std::array<std::string_view, 2> kFormatNames = {"svg", "png"};
constexpr std::string_view kExpectPng = "a byte string, base64 text, or a sequence of bytes";
constexpr std::string_view kExpectSvg = "a byte string, source text, or a sequence of bytes";

// A payload given as an array of byte values, taken as they are.
bool read_byte_array(json::Reader& reader, SharedBytes& bytes) {
  // Each element is read as an unsigned byte; the first element that fails aborts the whole
  // payload.
  if (!reader.begin_array(json::kExpectSequence)) return false;
  std::vector<std::uint8_t> out;
  while (reader.next_element()) {
    const auto byte = reader.read_int<std::uint8_t>(json::kExpectU8);
    if (!byte) return false;
    out.push_back(*byte);
  }
  // next_element returning false can mean either the end of the array or an error, so the reader's
  // failed state is checked before the bytes are kept.
  if (reader.failed()) return false;
  bytes = SharedBytes(std::move(out));
  return true;
}

}  // namespace

void png_payload::serialize(json::Writer& writer, std::span<const std::uint8_t> bytes) {
  writer.string(encode_base64(bytes));
}

bool png_payload::deserialize(json::Reader& reader, SharedBytes& bytes) {
  const auto type = reader.peek();
  if (!type) return false;
  if (*type == json::Type::Array) return read_byte_array(reader, bytes);
  // Any other type fails with an expectation text that names all three accepted forms.
  if (*type != json::Type::String) return reader.fail_invalid_type(kExpectPng);
  const auto text = reader.read_string(kExpectPng);
  if (!text) return false;
  auto decoded = decode_base64(*text);
  // Text that is not valid base64 fails with the decoder's own message.
  if (!decoded) return reader.fail(display_text(decoded.error()));
  bytes = SharedBytes(std::move(*decoded));
  return true;
}

std::expected<void, base::Utf8Error> svg_payload::serialize(json::Writer& writer,
                                                            std::span<const std::uint8_t> bytes) {
  // The bytes are viewed as text without copying; anything that is not valid UTF-8 is refused
  // before writing, since a JSON string must hold text.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto error = base::validate_utf8(text)) return std::unexpected(*error);
  writer.string(text);
  return {};
}

bool svg_payload::deserialize(json::Reader& reader, SharedBytes& bytes) {
  const auto type = reader.peek();
  if (!type) return false;
  if (*type == json::Type::Array) return read_byte_array(reader, bytes);
  if (*type != json::Type::String) return reader.fail_invalid_type(kExpectSvg);
  const auto text = reader.read_string(kExpectSvg);
  if (!text) return false;
  // The string's bytes are taken as they are, with no UTF-8 check on reading.
  std::vector<std::uint8_t> copy(text->size());
  // Skipped when the string is empty, so memcpy is never given a possibly null pointer.
  if (!copy.empty()) std::memcpy(copy.data(), text->data(), copy.size());
  bytes = SharedBytes(std::move(copy));
  return true;
}

std::expected<void, base::Utf8Error> write_json(json::Writer& writer, const Asset& asset) {
  if (asset.format == AssetFormat::Svg) {
    // Checked before anything is written, so a refusal leaves no half object.
    const std::string_view text(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size());
    if (auto error = base::validate_utf8(text)) return std::unexpected(*error);
    writer.begin_object();
    writer.key("svg");
    writer.string(text);
    writer.end_object();
    return {};
  }
  writer.begin_object();
  writer.key("png");
  // PNG bytes need no text check, so this branch always succeeds.
  png_payload::serialize(writer, asset.bytes.span());
  writer.end_object();
  return {};
}

bool read_json(json::Reader& reader, Asset& asset) {
  const auto type = reader.peek();
  if (!type) return false;
  if (*type == json::Type::String) {
    // A format named without its payload, or no format at all.
    const auto name = reader.read_string(json::kExpectString);
    if (!name) return false;
    // A known format name gets a type error saying a payload is needed; any other string is
    // reported against the two format names.
    if (*name == "svg" || *name == "png") {
      return reader.fail(json::invalid_type("unit variant", "a variant with its payload"));
    }
    return reader.fail(json::unknown_variant(*name, kFormatNames));
  }
  if (*type != json::Type::Object) return reader.fail_at_next("expected value");
  if (!reader.begin_object(json::kExpectMap)) return false;
  std::string_view key;
  // An empty object has no key and fails; only one key is read before end_object closes the
  // object.
  if (!reader.next_key(key)) return reader.fail("expected value");
  SharedBytes bytes;
  if (key == "svg") {
    if (!svg_payload::deserialize(reader, bytes)) return false;
    // The asset is assigned only after its payload reads, so a failure leaves it as it was.
    asset = Asset::svg(std::move(bytes));
  } else if (key == "png") {
    if (!png_payload::deserialize(reader, bytes)) return false;
    asset = Asset::png(std::move(bytes));
  } else {
    return reader.fail(json::unknown_variant(key, kFormatNames));
  }
  return reader.end_object();
}

}  // namespace quernel::doc
