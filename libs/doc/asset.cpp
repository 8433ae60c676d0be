/*
 * Names an asset by the BLAKE3 digest of its bytes, and prints it for debugging as its format
 * followed by its bytes as decimal numbers.
 */
#include "doc/asset.h"

#include <fmt/format.h>

#include "blake3.h"

namespace quernel::doc {

AssetHash Asset::hash() const {
  blake3_hasher hasher;
  blake3_hasher_init(&hasher);
  const auto payload = bytes.span();
  blake3_hasher_update(&hasher, payload.data(), payload.size());
  AssetHash out;
  // The output length asked for is the digest's full size.
  blake3_hasher_finalize(&hasher, out.bytes.data(), out.bytes.size());
  return out;
}

std::string debug_text(const Asset& asset) {
  const auto bytes = asset.bytes.span();
  return fmt::format("{}([{}])", asset.format == AssetFormat::Svg ? "Svg" : "Png",
                     fmt::join(bytes.begin(), bytes.end(), ", "));
}

}  // namespace quernel::doc
