#include "editor/edit/excerpt.h"

#include <cstddef>

#include "base/utf8.h"
#include "paint/unicode.h"

namespace quernel::editor::edit::describe {
namespace {

constexpr std::size_t WHOLE = 40;
constexpr std::size_t CLIPPED = WHOLE - 1;

}  // namespace

std::string excerpt(std::string_view content) {
  std::string joined;
  std::size_t chars = 0;
  // Where the first CLIPPED characters end, once there are that many.
  std::size_t clip_at = 0;
  bool space_pending = false;
  // One character past WHOLE settles that the excerpt is clipped.
  for (std::size_t at = 0; at < content.size() && chars <= WHOLE;) {
    const base::Decoded d = base::decode_utf8(content, at);
    at += d.length;
    if (paint::is_white_space(d.ch)) {
      space_pending = !joined.empty();
      continue;
    }
    if (space_pending) {
      joined.push_back(' ');
      if (++chars == CLIPPED) clip_at = joined.size();
      space_pending = false;
      if (chars > WHOLE) break;
    }
    base::append_utf8(joined, d.ch);
    if (++chars == CLIPPED) clip_at = joined.size();
  }
  if (chars <= WHOLE) return joined;
  joined.resize(clip_at);
  // Only a joining space can end the clipped text.
  if (!joined.empty() && joined.back() == ' ') joined.pop_back();
  joined += "\u2026";
  return joined;
}

std::string name_excerpt(std::string_view name) {
  std::size_t chars = 0;
  for (std::size_t at = 0; at < name.size(); at += base::decode_utf8(name, at).length)
    if (++chars > WHOLE) return excerpt(name);
  return std::string(name);
}

}  // namespace quernel::editor::edit::describe
