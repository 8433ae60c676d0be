#pragma once
// Renames and text edits: the words a document shows. Each edit compares
// the request with the stored text byte for byte and pushes only what
// changes; an absent target pushes nothing. Texts are written exactly as
// passed (an empty one too); text that is not UTF-8 is refused whole.
//
// The names, type lines and tags of pins need a MaterialPin, so a lock
// keeps them; titles, type labels, wire names, text boxes and wire labels
// are not held by any lock.

#include <cstdint>
#include <string_view>
#include <variant>

#include "doc/commit.h"
#include "doc/id.h"
#include "editor/edit/material_pin.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// Whose title rename_title renames: a block's or an area's.
using TitleTarget = std::variant<doc::BlockId, doc::AreaId>;

// The name, then, when `width` (cells) is wider than the pin's body, the
// body widened to it: a body never narrows. A width the document extent
// cannot hold widens nothing.
void rename_pin(const doc::Document& document, MaterialPin proof, std::string_view name, std::uint32_t width,
                doc::CommitBuilder& builder);
// The same for the pin's type line.
void retype_pin(const doc::Document& document, MaterialPin proof, std::string_view type_name, std::uint32_t width,
                doc::CommitBuilder& builder);
// The tag is drawn over the pin's stub, so the body keeps its width; an
// empty tag clears it.
void set_tag(const doc::Document& document, MaterialPin proof, std::string_view tag, doc::CommitBuilder& builder);

// The title's name only; its side, offset and hidden flag stay.
void rename_title(const doc::Document& document, TitleTarget target, std::string_view name,
                  doc::CommitBuilder& builder);
void rename_type(const doc::Document& document, doc::BlockId block, std::string_view name,
                 doc::CommitBuilder& builder);

// A blank name is refused: clear_wire_label unnames a wire.
void rename_route(const doc::Document& document, doc::RouteId route, std::string_view name,
                  doc::CommitBuilder& builder);

// Blank content deletes the box rather than leaving it standing empty.
void edit_text(const doc::Document& document, doc::TextId text, std::string_view content,
               doc::CommitBuilder& builder);

// A wire label shows its wire's name: deletes the label, then empties the
// name of its wire unless already empty. Other labels of the wire stay.
void clear_wire_label(const doc::Document& document, doc::RouteLabelId label, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
