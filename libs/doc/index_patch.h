#pragma once
// Brings a document's index to another document without building it
// again: only the entities the op-codes name (or, between any two
// documents, the records that differ) are refiled, and the result equals
// the index built afresh for that document.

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

// The same where no op-codes lead from one to the other (an undo or redo
// hands the session a document from its history): the entities to refile
// are found by comparing the two documents' records, which costs about
// what differs between them, as the records they share are skipped.
void patch_index_between(DocIndex& index, const Document& before, const Document& after);

}  // namespace quernel::doc
