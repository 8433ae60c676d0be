#pragma once
// The names of the clipboard envelope's two variants, the one key of its
// outer object: its writer and reader spell them, and the document file's
// reader knows an envelope by them, to tell a host that opened one as a
// document what it holds.

#include <array>
#include <string_view>

namespace quernel::doc {

inline constexpr std::string_view ENVELOPE_V2 = "V2";
inline constexpr std::string_view ENVELOPE_PINS_V2 = "PinsV2";
inline constexpr std::array<std::string_view, 2> ENVELOPE_VARIANTS = {ENVELOPE_V2, ENVELOPE_PINS_V2};

}  // namespace quernel::doc
