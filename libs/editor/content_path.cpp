/*
 * Turns block ids into display names: the trimmed title, else the id's display text; the list and
 * slash-joined forms both build on that one lookup, in the ids' order.
 */
#include "editor/content_path.h"

#include "paint/unicode.h"

namespace quernel::editor::content_path {

std::string name_of(const doc::Document& document, doc::BlockId id) {
  if (const auto block = document.block(id)) {
    const std::string_view trimmed = paint::trim_white_space(block->title.name);
    // A title of only white space trims to empty and falls through to the id's display text, just
    // as an absent block does.
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return doc::display_text(id);
}

std::vector<std::string> names(const doc::Document& document, std::span<const doc::BlockId> ids) {
  std::vector<std::string> out;
  out.reserve(ids.size());
  for (const doc::BlockId id : ids) out.push_back(name_of(document, id));
  return out;
}

std::string to_string(const doc::Document& document, std::span<const doc::BlockId> ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out += '/';
    out += name_of(document, ids[i]);
  }
  return out;
}

}  // namespace quernel::editor::content_path
