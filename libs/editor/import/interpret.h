#pragma once
// A file dropped on the canvas, judged by its name alone: a picture the
// document can hold comes back as an asset, anything else as nothing.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "doc/asset.h"

namespace quernel::editor::import {

// The extension is what follows the name's last "." (the whole name when it
// has none), compared in ASCII lower case:
//   "png"  the bytes as they are, unexamined;
//   "svg"  the bytes when they are UTF-8, else nothing;
//   "kdl"  nothing, with an ERROR event: the retired document format;
//   other  nothing.
// A picture over the document's asset size limit comes back as nothing,
// with an ERROR event, since no document would file it. The events have
// target "quernel_editor::import" and carry their text in the field
// `message`. Never fails; emits at most one event.
std::optional<doc::Asset> interpret(std::string_view name, std::vector<std::uint8_t> bytes);

}  // namespace quernel::editor::import
