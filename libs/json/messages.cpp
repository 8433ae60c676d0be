#include "json/messages.h"

#include <fmt/format.h>

#include "base/debug_text.h"

namespace quernel::json {

std::string invalid_type(std::string_view unexpected, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", unexpected, expected);
}

std::string invalid_value(std::string_view unexpected, std::string_view expected) {
  return fmt::format("invalid value: {}, expected {}", unexpected, expected);
}

std::string duplicate_field(std::string_view name) {
  return fmt::format("duplicate field `{}`", name);
}

std::string missing_field(std::string_view name) {
  return fmt::format("missing field `{}`", name);
}

std::string unknown_variant(std::string_view name, std::span<const std::string_view> variants) {
  std::string list;
  switch (variants.size()) {
    case 0: list = "there are no variants"; break;
    case 1: list = fmt::format("`{}`", variants[0]); break;
    case 2: list = fmt::format("`{}` or `{}`", variants[0], variants[1]); break;
    default:
      list = "one of ";
      for (size_t i = 0; i < variants.size(); ++i) {
        if (i > 0) list += ", ";
        list += fmt::format("`{}`", variants[i]);
      }
  }
  return fmt::format("unknown variant `{}`, expected {}", name, list);
}

namespace {

constexpr std::string_view ELLIPSIS = "\u2026";

// The first EXCERPT_BYTES bytes of a long text, fewer when that would cut a
// character in two; the whole of a short one.
std::string_view head(std::string_view text) {
  if (text.size() <= EXCERPT_BYTES) return text;
  std::size_t end = EXCERPT_BYTES;
  // Back off the continuation bytes of a character cut at the end.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The text, or its head followed by an ellipsis.
std::string excerpt(std::string_view text) {
  const std::string_view kept = head(text);
  return kept.size() == text.size() ? std::string(text) : std::string(kept) + std::string(ELLIPSIS);
}

}  // namespace

std::string describe_integer(std::string_view digits) { return fmt::format("integer `{}`", excerpt(digits)); }

std::string describe_float(std::string_view number) {
  return fmt::format("floating point `{}`", excerpt(number));
}

std::string describe_string(std::string_view text) {
  const std::string_view kept = head(text);
  if (kept.size() == text.size()) return "string " + base::debug_quote(text);
  // The ellipsis inside the quotes, where the rest of the string would stand.
  std::string quoted = base::debug_quote(kept);
  quoted.insert(quoted.size() - 1, ELLIPSIS);
  return "string " + quoted;
}

std::string describe_bool(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

}  // namespace quernel::json
