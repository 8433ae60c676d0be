#pragma once
// Stops the process when one of the router's own invariants fails. Stays on
// in release builds; never reachable from outside input.

#include <string_view>

namespace quernel::router {

[[noreturn]] void invariant_failed(std::string_view message);

}  // namespace quernel::router
