/*
 * Cuts a label's text to its first SHOWN_CHAR_CAP UTF-8 characters.
 */
#include "editor/render/shown_line.h"

#include "editor/render/text_box.h"

namespace quernel::editor::render {

std::string_view capped(std::string_view text) { return text.substr(0, prefix_bytes(text, SHOWN_CHAR_CAP)); }

}  // namespace quernel::editor::render
