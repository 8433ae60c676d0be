#include "editor/shape/image.h"

#include <memory>
#include <vector>

namespace quernel::editor::shape {

namespace {
paint::PictureFormat format_of(const doc::Asset& asset) {
  return asset.format == doc::AssetFormat::Png ? paint::PictureFormat::Png : paint::PictureFormat::Svg;
}
}  // namespace

paint::Picture picture_of(const doc::Asset& asset) {
  return paint::Picture{format_of(asset),
                        std::make_shared<const std::vector<std::uint8_t>>(asset.bytes.begin(), asset.bytes.end())};
}

bool drawable(const doc::Asset& asset) {
  return paint::image_intrinsic_size(format_of(asset), asset.bytes.span()).has_value();
}

}  // namespace quernel::editor::shape
