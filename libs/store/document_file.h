#pragma once
// The document file: one JSON object holding the format version, the title
// block's name and top, the seven entity maps keyed by id text and the
// assets keyed by hash text. Read, never written.

#include <expected>
#include <string_view>

#include "doc/document.h"
#include "store/parse_failure.h"

namespace quernel::store::document_file {

// The document the text spells (revision 0, a fresh stamp), or the first
// failure in text order. `name` names the source in the failure. No
// reference inside the document is checked: owners, parents, route ends and
// the top may name entities that do not exist.
[[nodiscard]] std::expected<doc::Document, ParseFailure> parse(std::string_view text, std::string_view name);

}  // namespace quernel::store::document_file
