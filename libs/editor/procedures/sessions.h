#pragma once
// The editing sessions the procedures drive, with their refusals as stops:
// the generated n x n grid (wires materialized), and the sample document
// lowered into a session opened inside its top block.

#include <cstdint>
#include <string_view>

#include "doc/document.h"
#include "editor/procedures/procedure.h"
#include "editor/session/scene.h"

namespace quernel::editor::procedures {

[[nodiscard]] Answer<session::Scene> grid_session(std::uint64_t n);

// A document lowered into a session, opened inside its top block.
[[nodiscard]] Answer<session::Scene> lowered(const doc::Document& document);

// The sample document so lowered; stops with `unreadable` when it does not
// parse.
[[nodiscard]] Answer<session::Scene> demo_session(std::string_view unreadable);

}  // namespace quernel::editor::procedures
