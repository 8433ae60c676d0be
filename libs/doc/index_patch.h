#pragma once
// Brings a document's index over a fold without building it again: only
// the entities the op-codes name are refiled, and the result equals the
// index built afresh for the folded document.

#include <span>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/op_codes.h"

namespace quernel::doc {

// Makes `index`, built for `before`, the index of `after`, which is
// `before` with `ops` folded in. A move or any other change that leaves
// every owner, parent and wire end as it was costs a lookup per op-code.
// An index built for another document, or op-codes that change much of the
// document, rebuild it whole.
void patch_index(DocIndex& index, const Document& before, const Document& after, std::span<const OpCodes> ops);

}  // namespace quernel::doc
