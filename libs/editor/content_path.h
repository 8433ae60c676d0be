#pragma once
// The scope path as a person reads it: block names from the root down.

#include <span>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/id.h"

namespace quernel::editor::content_path {

// The block's title trimmed of white space, or its id ("b2") when the title
// is blank or the document no longer holds the block.
std::string name_of(const doc::Document& document, doc::BlockId id);

// The names of the ids, in order.
std::vector<std::string> names(const doc::Document& document, std::span<const doc::BlockId> ids);

// The names joined by "/"; the empty list gives the empty text.
std::string to_string(const doc::Document& document, std::span<const doc::BlockId> ids);

}  // namespace quernel::editor::content_path
