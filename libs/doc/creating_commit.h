#pragma once
// The one commit that rebuilds a whole document from the empty document, so
// that a loaded document arrives through the same fold as every edit.

#include <optional>
#include <string>

#include "doc/commit.h"
#include "doc/document.h"

namespace quernel::doc {

// Every asset by ascending hash, then every record kind by kind, each in
// ascending id order, then the title-block name and top when set; labelled
// `label`. None when the document holds nothing at all. Nothing is checked
// here: folding the commit onto the empty document checks it all, and the
// format version is not carried.
std::optional<Commit> creating_commit(const Document& document, std::string label);

}  // namespace quernel::doc
