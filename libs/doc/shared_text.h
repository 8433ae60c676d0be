#pragma once
// An immutable text shared by reference count, for the names and texts that
// records carry: copying a record (the fold copies each one it patches)
// shares the bytes instead of copying them, so a move of a shape with a long
// name costs what a short name does. It reads as a `std::string`; equality
// and order are by content.

#include <compare>
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace quernel::doc {

class SharedText {
 public:
  SharedText() noexcept = default;
  SharedText(std::string text)
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  SharedText(std::string_view text) : SharedText(std::string(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}

  const std::string& str() const noexcept { return text_ ? *text_ : empty_text(); }
  operator const std::string&() const noexcept { return str(); }
  operator std::string_view() const noexcept { return str(); }

  bool empty() const noexcept { return text_ == nullptr; }
  std::size_t size() const noexcept { return str().size(); }
  const char* data() const noexcept { return str().data(); }
  auto begin() const noexcept { return str().begin(); }
  auto end() const noexcept { return str().end(); }

  // Whether the two hold one buffer (one is a copy of the other); two empty
  // texts hold none and share it.
  bool shares_with(const SharedText& other) const noexcept { return text_ == other.text_; }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.text_ == b.text_ || a.str() == b.str();
  }
  friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) noexcept {
    if (a.text_ == b.text_) return std::strong_ordering::equal;
    return a.str() <=> b.str();
  }
  // Against a plain text, which would otherwise convert either way.
  template <class T>
    requires(std::convertible_to<const T&, std::string_view> && !std::same_as<T, SharedText>)
  friend bool operator==(const SharedText& a, const T& b) noexcept {
    return std::string_view(a.str()) == std::string_view(b);
  }
  template <class T>
    requires(std::convertible_to<const T&, std::string_view> && !std::same_as<T, SharedText>)
  friend std::strong_ordering operator<=>(const SharedText& a, const T& b) noexcept {
    return std::string_view(a.str()) <=> std::string_view(b);
  }

 private:
  static const std::string& empty_text() noexcept {
    static const std::string empty;
    return empty;
  }

  // Null for the empty text.
  std::shared_ptr<const std::string> text_;
};

}  // namespace quernel::doc

template <>
struct fmt::formatter<quernel::doc::SharedText> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(const quernel::doc::SharedText& text, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(std::string_view(text.str()), ctx);
  }
};
