#pragma once
// An immutable text shared by reference count, for the names and texts that
// records carry: copying a record (the fold copies each one it patches)
// shares a long text's bytes instead of copying them, so a move of a shape
// with a long name costs what a short name does. It reads as a
// `std::string`: it converts to `const std::string&` and `std::string_view`,
// concatenates with `+` into a `std::string`, prints with `<<` and `"{}"`,
// and compares with texts of every kind by content, as `std::string` does.

#include <compare>
#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "base/display.h"

namespace quernel::doc {

class SharedText;
// A text of another type than SharedText: a literal, a `std::string`, a view.
template <class T>
concept PlainText = std::convertible_to<const T&, std::string_view> && !std::same_as<T, SharedText>;

class SharedText {
 public:
  // Texts up to this long are held in place, as a short `std::string`
  // holds them without allocating: copying them costs what sharing would.
  static constexpr std::size_t IN_PLACE_BYTES = 15;

  SharedText() noexcept = default;
  SharedText(std::string text) {
    if (text.size() > IN_PLACE_BYTES)
      text_ = std::make_shared<const std::string>(std::move(text));
    else
      text_ = std::move(text);
  }
  SharedText(std::string_view text) : SharedText(std::string(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}

  const std::string& str() const noexcept {
    if (const auto* shared = std::get_if<Shared>(&text_)) return **shared;
    return std::get<std::string>(text_);
  }
  operator const std::string&() const noexcept { return str(); }
  operator std::string_view() const noexcept { return str(); }

  bool empty() const noexcept { return str().empty(); }
  std::size_t size() const noexcept { return str().size(); }
  const char* data() const noexcept { return str().data(); }
  auto begin() const noexcept { return str().begin(); }
  auto end() const noexcept { return str().end(); }

  // Whether the two hold one shared buffer: one is a copy of the other, and
  // longer than what is held in place.
  bool shares_with(const SharedText& other) const noexcept {
    const auto* mine = std::get_if<Shared>(&text_);
    const auto* theirs = std::get_if<Shared>(&other.text_);
    return mine != nullptr && theirs != nullptr && *mine == *theirs;
  }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.shares_with(b) || a.str() == b.str();
  }
  friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) noexcept {
    if (a.shares_with(b)) return std::strong_ordering::equal;
    return a.str() <=> b.str();
  }
  // Against a plain text, which would otherwise convert either way.
  template <PlainText T>
  friend bool operator==(const SharedText& a, const T& b) noexcept {
    return std::string_view(a.str()) == std::string_view(b);
  }
  template <PlainText T>
  friend std::strong_ordering operator<=>(const SharedText& a, const T& b) noexcept {
    return std::string_view(a.str()) <=> std::string_view(b);
  }

  // Concatenation gives a `std::string`, as with `std::string` operands.
  friend std::string operator+(const SharedText& a, const SharedText& b) { return joined(a.str(), b.str()); }
  template <PlainText T>
  friend std::string operator+(const SharedText& a, const T& b) {
    return joined(a.str(), std::string_view(b));
  }
  template <PlainText T>
  friend std::string operator+(const T& a, const SharedText& b) {
    return joined(std::string_view(a), b.str());
  }
  friend std::string operator+(const SharedText& a, char b) { return joined(a.str(), std::string_view(&b, 1)); }
  friend std::string operator+(char a, const SharedText& b) { return joined(std::string_view(&a, 1), b.str()); }

  // Prints as the text does, width and fill included; the stream's header
  // is the caller's (a template, so that this one needs only <iosfwd>).
  template <class Traits>
  friend std::basic_ostream<char, Traits>& operator<<(std::basic_ostream<char, Traits>& out, const SharedText& t) {
    return out << std::string_view(t.str());
  }

 private:
  // Never null: only a text longer than IN_PLACE_BYTES is shared.
  using Shared = std::shared_ptr<const std::string>;
  static std::string joined(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
  }
  std::variant<std::string, Shared> text_;
};

}  // namespace quernel::doc

// As its string, format options and all (base/display.h's TextFormatter).
template <>
struct fmt::formatter<quernel::doc::SharedText> : quernel::base::TextFormatter {
  template <class Context>
  auto format(const quernel::doc::SharedText& text, Context& ctx) const {
    return write(std::string_view(text.str()), ctx);
  }
};
