#pragma once
// The bytes of one picture, PNG or SVG, named in a document by their BLAKE3
// digest. The bytes are shared, never changed and never copied by copying
// an asset.

#include <cstdint>
#include <string>

#include "doc/hash.h"
#include "doc/shared_bytes.h"

namespace quernel::doc {

enum class AssetFormat : std::uint8_t { Svg, Png };

struct Asset {
  AssetFormat format = AssetFormat::Svg;
  SharedBytes bytes{};

  static Asset svg(SharedBytes bytes) { return Asset{AssetFormat::Svg, std::move(bytes)}; }
  static Asset png(SharedBytes bytes) { return Asset{AssetFormat::Png, std::move(bytes)}; }

  // Same format and same bytes.
  friend bool operator==(const Asset&, const Asset&) = default;

  // The BLAKE3 digest of the bytes alone (the format is not fed), the name
  // the asset is filed under.
  AssetHash hash() const;
};

// The largest payload a document files.
inline constexpr std::uint64_t ASSET_SIZE_LIMIT = 4194304;

// "Svg([60, 115])", "Png([])".
std::string debug_text(const Asset& asset);

}  // namespace quernel::doc
