#pragma once
// A text box's new content as a commit label quotes it: every run of white
// space becomes one space, and a long text is clipped to 39 characters
// (Unicode scalar values, never bytes) and an ellipsis.

#include <string>
#include <string_view>

namespace quernel::editor::edit::describe {

// The excerpt of at most 40 characters; empty for blank content. Bytes that
// are not UTF-8 read as U+FFFD.
std::string excerpt(std::string_view content);

}  // namespace quernel::editor::edit::describe
