#include "editor/render/title_text.h"

#include "editor/render/text_box.h"

namespace quernel::editor::render {

ShownTitle shown_title(std::string_view name) {
  // Up to the cap, counting its characters reads no further than it.
  if (capped(name).size() == name.size()) return {name, std::nullopt};
  std::string cut(name.substr(0, prefix_bytes(name, SHOWN_CHAR_CAP - 1)));
  cut.append(ELLIPSIS);
  return {name, std::move(cut)};
}

}  // namespace quernel::editor::render
