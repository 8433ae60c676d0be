#pragma once
// Builders of diagnostic texts in the engine's one style:
// records as `Name { field: value, ... }`, lists as `[a, b]`.

#include <string>
#include <string_view>

namespace quernel::base {

class DebugStruct {
 public:
  explicit DebugStruct(std::string_view name) : text_(name) {}

  DebugStruct& field(std::string_view name, std::string_view value) {
    text_ += first_ ? " { " : ", ";
    first_ = false;
    text_ += name;
    text_ += ": ";
    text_ += value;
    return *this;
  }

  std::string finish() const { return first_ ? text_ : text_ + " }"; }

 private:
  std::string text_;
  bool first_ = true;
};

// "[a, b, c]" from the diagnostic texts of a range's elements.
template <class Range, class Fn>
std::string debug_list(const Range& range, Fn&& element_text) {
  std::string out = "[";
  bool first = true;
  for (const auto& element : range) {
    if (!first) out += ", ";
    first = false;
    out += element_text(element);
  }
  out += ']';
  return out;
}

inline std::string debug_bool(bool value) { return value ? "true" : "false"; }

}  // namespace quernel::base
