/*
 * Decides whether a picture payload can be filed, and pushes its Asset op-code when the document
 * holds nothing under its hash.
 */
#include "editor/edit/assets_payload.h"

#include <string_view>

#include "base/utf8.h"
#include "doc/document.h"
#include "doc/op_codes.h"

namespace quernel::editor::edit {

bool filable(const doc::Asset& asset) {
  if (asset.bytes.size() > doc::ASSET_SIZE_LIMIT) return false;
  if (asset.format != doc::AssetFormat::Svg) return true;
  // SVG bytes are viewed as text and must validate as UTF-8; other formats pass on size alone.
  const std::string_view text(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size());
  return !base::validate_utf8(text).has_value();
}

void file_payload(const doc::Document& document, const doc::AssetHash& hash, const doc::Asset& asset,
                  doc::CommitBuilder& builder) {
  if (document.asset(hash) == nullptr) builder.push(doc::op::file_asset(hash, asset));
}

}  // namespace quernel::editor::edit
