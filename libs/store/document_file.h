#pragma once
// The document file: one JSON object holding the format version, the title
// block's name and top, the seven entity maps keyed by id text and the
// assets keyed by hash text. Read, never written.

#include <expected>
#include <string>
#include <string_view>

#include "doc/document.h"
#include "store/parse_failure.h"

namespace quernel::store::document_file {

// The document the text spells (revision 0, a fresh stamp), or the first
// failure in text order. `name` names the source in the failure. No
// reference inside the document is checked: owners, parents, route ends and
// the top may name entities that do not exist. A text that is a clipboard
// envelope (what the engine writes) fails as any text without "version"
// does, its failure carrying ENVELOPE_NOTE.
[[nodiscard]] std::expected<doc::Document, ParseFailure> parse(std::string_view text, std::string_view name);

// The note of a failure whose text is a clipboard envelope: the call that
// opens one.
inline constexpr std::string_view ENVELOPE_NOTE =
    "the text is a clipboard envelope, not a document file: paste it into a session with "
    "editor::session::paste_text (editor::edit::Clipboard::from_json reads it)";

// Whether a key at the top of a document file has a meaning there:
// "version", "name", "top" or one of the maps. How a reader of other text
// tells that it was handed a document file.
bool is_document_key(std::string_view key);

}  // namespace quernel::store::document_file
