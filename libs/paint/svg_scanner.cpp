#include "paint/svg_scanner.h"

#include <cstdint>

#include "base/utf8.h"
#include "paint/unicode.h"

namespace quernel::paint {
namespace {

constexpr bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes that end a tag or attribute name. Everything else may be part of
// one (non-ASCII names included); the caller compares names exactly.
constexpr bool ends_name(char c) {
  return is_xml_space(c) || c == '/' || c == '>' || c == '<' || c == '=' || c == '"' || c == '\'';
}

constexpr bool is_xml_char(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// A character reference body ("#65", "#x41") as a character, or nothing.
std::optional<char32_t> character_reference(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  std::uint32_t base = 10;
  std::size_t i = 1;
  if (body[1] == 'x') {
    base = 16;
    i = 2;
  }
  if (i == body.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > 0x10FFFF) return std::nullopt;  // also keeps the product from overflowing
  }
  if (!is_xml_char(value)) return std::nullopt;
  return static_cast<char32_t>(value);
}

constexpr std::size_t MAX_REFERENCE = 10;

// Expands &amp; &lt; &gt; &quot; &apos; and character references; any other
// '&' stays as written.
std::string expand_references(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  std::size_t i = 0;
  while (i < raw.size()) {
    const std::size_t amp = raw.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(raw.substr(i));
      break;
    }
    out.append(raw.substr(i, amp - i));
    i = amp + 1;
    // The longest reference body is "#x10FFFF"; looking no further keeps a
    // value full of '&' linear.
    const std::size_t semicolon = raw.substr(0, i + MAX_REFERENCE).find(';', i);
    if (semicolon == std::string_view::npos) {
      out += '&';
      continue;
    }
    const std::string_view body = raw.substr(i, semicolon - i);
    char predefined = 0;
    if (body == "amp") predefined = '&';
    else if (body == "lt") predefined = '<';
    else if (body == "gt") predefined = '>';
    else if (body == "quot") predefined = '"';
    else if (body == "apos") predefined = '\'';
    if (predefined != 0) {
      out += predefined;
      i = semicolon + 1;
    } else if (const auto ch = character_reference(body)) {
      base::append_utf8(out, *ch);
      i = semicolon + 1;
    } else {
      out += '&';
    }
  }
  return out;
}

}  // namespace

const std::string* SvgStartTag::attribute(std::string_view key) const {
  const std::string* found = nullptr;
  for (const SvgAttribute& a : attributes) {
    if (a.name == key) found = &a.value;
  }
  return found;
}

void SvgScanner::skip_past(std::string_view end) {
  const std::size_t found = text_.find(end, at_);
  if (found == std::string_view::npos) {
    ++errors_;
    at_ = text_.size();
  } else {
    at_ = found + end.size();
  }
}

void SvgScanner::skip_declaration() {
  // "<!" was read. An internal subset in brackets may hold '>' characters,
  // and so may quoted literals; neither is interpreted.
  std::size_t depth = 0;
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c == '"' || c == '\'') {
      const std::size_t close = text_.find(c, at_ + 1);
      if (close == std::string_view::npos) break;
      at_ = close + 1;
      continue;
    }
    ++at_;
    if (c == '[') {
      ++depth;
    } else if (c == ']' && depth > 0) {
      --depth;
    } else if (c == '>' && depth == 0) {
      return;
    }
  }
  ++errors_;
  at_ = text_.size();
}

void SvgScanner::recover() {
  ++errors_;
  const std::size_t close = text_.find('>', at_);
  at_ = close == std::string_view::npos ? text_.size() : close + 1;
}

std::optional<SvgStartTag> SvgScanner::next() {
  while (at_ < text_.size()) {
    const std::size_t open = text_.find('<', at_);
    if (open == std::string_view::npos) {
      at_ = text_.size();
      break;
    }
    at_ = open + 1;
    const std::string_view rest = text_.substr(at_);
    if (rest.starts_with("!--")) {
      at_ += 3;
      skip_past("-->");
    } else if (rest.starts_with("![CDATA[")) {
      at_ += 8;
      skip_past("]]>");
    } else if (rest.starts_with("!")) {
      at_ += 1;
      skip_declaration();
    } else if (rest.starts_with("?")) {
      at_ += 1;
      skip_past("?>");
    } else if (rest.starts_with("/")) {
      skip_past(">");
    } else if (auto tag = start_tag()) {
      return tag;
    }
  }
  return std::nullopt;
}

std::optional<SvgStartTag> SvgScanner::start_tag() {
  const auto name_at = [&](std::size_t from) {
    std::size_t end = from;
    while (end < text_.size() && !ends_name(text_[end])) ++end;
    return text_.substr(from, end - from);
  };

  SvgStartTag tag;
  tag.name = name_at(at_);
  if (tag.name.empty()) {
    // A '<' that starts no markup ("a < b"): count it and read on after it.
    ++errors_;
    return std::nullopt;
  }
  at_ += tag.name.size();

  while (true) {
    const std::size_t before_space = at_;
    while (at_ < text_.size() && is_xml_space(text_[at_])) ++at_;
    if (at_ == text_.size()) {
      ++errors_;  // the text ends inside the tag
      return std::nullopt;
    }
    if (text_[at_] == '>') {
      ++at_;
      return tag;
    }
    if (text_.substr(at_).starts_with("/>")) {
      at_ += 2;
      return tag;
    }
    // An attribute: space before it, a name, '=', a quoted value.
    const std::string_view name = name_at(at_);
    if (at_ == before_space || name.empty()) {
      recover();
      return std::nullopt;
    }
    at_ += name.size();
    while (at_ < text_.size() && is_xml_space(text_[at_])) ++at_;
    if (at_ == text_.size() || text_[at_] != '=') {
      recover();
      return std::nullopt;
    }
    ++at_;
    while (at_ < text_.size() && is_xml_space(text_[at_])) ++at_;
    if (at_ == text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
      recover();
      return std::nullopt;
    }
    const char quote = text_[at_];
    const std::size_t close = text_.find(quote, at_ + 1);
    if (close == std::string_view::npos) {
      ++errors_;  // the value never ends: nothing after it can be read
      at_ = text_.size();
      return std::nullopt;
    }
    tag.attributes.push_back({name, expand_references(text_.substr(at_ + 1, close - at_ - 1))});
    at_ = close + 1;
  }
}

}  // namespace quernel::paint
