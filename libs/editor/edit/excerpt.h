#pragma once
// A text box's new content as a commit label quotes it: every run of white
// space becomes one space, and a long text is clipped to 39 characters
// (Unicode scalar values, never bytes) and an ellipsis. A label is a short
// sentence, so a long name is quoted the same way.

#include <string>
#include <string_view>

namespace quernel::editor::edit::describe {

// The excerpt of at most 40 characters; empty for blank content. Bytes that
// are not UTF-8 read as U+FFFD.
std::string excerpt(std::string_view content);

// A trimmed name as a label quotes it: the name itself up to 40 characters,
// else its excerpt. Reads a long name only as far as its excerpt reaches.
std::string name_excerpt(std::string_view name);

}  // namespace quernel::editor::edit::describe
