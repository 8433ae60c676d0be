#pragma once
// What a named procedure gives back and where its lines go. A procedure
// prints whole lines through `Print` and then either returns or stops with
// a message, which its runner reports.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "base/display.h"

namespace quernel::editor::procedures {

// Why a procedure stopped, in words.
struct [[nodiscard]] Stop {
  std::string message;
  friend bool operator==(const Stop&, const Stop&) = default;
};

std::string display_text(const Stop& stop);

// A stop carrying the display text of another error.
template <base::Displayable E>
Stop stop_with(const E& error) {
  return Stop{display_text(error)};
}

template <class T>
using Answer = std::expected<T, Stop>;
using Outcome = std::expected<void, Stop>;

// Takes each printed line, its newline included.
using Print = std::function<void(std::string_view)>;

}  // namespace quernel::editor::procedures
