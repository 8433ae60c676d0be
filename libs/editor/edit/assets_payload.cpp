#include "editor/edit/assets_payload.h"

#include "doc/document.h"
#include "doc/op_codes.h"

namespace quernel::editor::edit {

void file_payload(const doc::Document& document, const doc::AssetHash& hash, const doc::Asset& asset,
                  doc::CommitBuilder& builder) {
  if (document.asset(hash) == nullptr) builder.push(doc::op::file_asset(hash, asset));
}

}  // namespace quernel::editor::edit
