/*
 * Turns document assets into renderer pictures and decides whether each can be drawn by asking for
 * its intrinsic size. `DrawableAssets` caches that answer for each asset address during one pass.
 */
#include "editor/shape/image.h"

namespace quernel::editor::shape {

namespace {
paint::PictureFormat format_of(const doc::Asset& asset) {
  // Any format other than Png is read as Svg.
  return asset.format == doc::AssetFormat::Png ? paint::PictureFormat::Png : paint::PictureFormat::Svg;
}
}  // namespace

paint::Picture picture_of(const doc::Asset& asset) {
  // Shares the document's bytes: drawing a picture never copies it.
  return paint::Picture{format_of(asset), asset.bytes.shared()};
}

bool drawable(const doc::Asset& asset) {
  return paint::image_intrinsic_size(format_of(asset), asset.bytes.span()).has_value();
}

bool DrawableAssets::operator()(const doc::Asset& asset) {
  // `try_emplace` inserts only on an asset's first sight; the answer is worked out once then, and
  // later calls return the stored value without reading the bytes again.
  const auto [at, added] = known_.try_emplace(&asset, false);
  if (added) at->second = drawable(asset);
  return at->second;
}

}  // namespace quernel::editor::shape
