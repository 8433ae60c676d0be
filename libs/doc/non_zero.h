#pragma once
// A 32-bit count that cannot be 0, so that "none" is spelled only by an empty
// optional.

#include <compare>
#include <cstdint>
#include <optional>

namespace quernel::doc {

class NonZeroU32 {
 public:
  static constexpr std::optional<NonZeroU32> make(std::uint32_t value) {
    if (value == 0) return std::nullopt;
    return NonZeroU32(value);
  }

  constexpr std::uint32_t get() const { return value_; }

  friend constexpr auto operator<=>(NonZeroU32, NonZeroU32) = default;

 private:
  constexpr explicit NonZeroU32(std::uint32_t value) : value_(value) {}
  std::uint32_t value_;
};

}  // namespace quernel::doc
