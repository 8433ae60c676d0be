#pragma once
// A session over the generated n x n grid of wired blocks, its wires
// already materialized, for timing and testing large diagrams.

#include <cstdint>
#include <expected>

#include "doc/fixtures/scale.h"
#include "editor/session/scene.h"

namespace quernel::editor::session {

// The grid lowered into a session (opened inside its enclosing block), its
// index viewed and every scope's wires laid, so that the first operation
// is not charged for them; accents are left to the first refresh. Refused
// when the grid's ids would not fit 32 bits.
std::expected<Scene, doc::fixtures::scale::ScaleTooLarge> scale_scene(std::uint64_t n);

}  // namespace quernel::editor::session
