#pragma once
// Filing a picture payload beside the op-code that references it. Payloads
// are filed create-only: nothing ever removes one.

#include "doc/asset.h"
#include "doc/commit.h"
#include "doc/hash.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// Pushes the Asset op-code (sharing the bytes) under `hash`, the payload's
// own (Asset::hash), when the document read holds nothing under it. The
// builder's op-codes are not consulted: filing new bytes twice before a
// seal files them twice, which the fold takes (it keeps the first).
void file_payload(const doc::Document& document, const doc::AssetHash& hash, const doc::Asset& asset,
                  doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
