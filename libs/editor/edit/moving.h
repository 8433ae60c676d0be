#pragma once
// Which overlap rule a move is tested under.

#include <cstdint>

namespace quernel::editor::edit {

enum class Moving : std::uint8_t {
  // One shape dragged by itself: every overlap at its destination counts,
  // also one it already had where it stands.
  Alone,
  // A selection moved together: only the overlaps the move creates count.
  Group,
};

}  // namespace quernel::editor::edit
