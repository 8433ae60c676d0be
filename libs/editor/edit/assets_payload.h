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

// Whether a document can hold the payload and its file and clipboard
// writers write it back: within the asset size limit (the fold refuses
// more), and an SVG's bytes UTF-8 text.
bool filable(const doc::Asset& asset);

// Pushes the Asset op-code (sharing the bytes) under `hash`, the payload's
// own (Asset::hash), when the document read holds nothing under it. The
// builder's op-codes are not consulted: filing new bytes twice before a
// seal files them twice, which the fold takes (it keeps the first).
void file_payload(const doc::Document& document, const doc::AssetHash& hash, const doc::Asset& asset,
                  doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
