/*
 * Writes compact JSON. append_json_string quotes and escapes text, and each Writer value method
 * calls before_value first, so a comma falls between siblings. key clears need_comma_ so the value
 * after its colon gets none.
 */
#include "json/writer.h"

#include <array>
#include <charconv>

namespace quernel::json {
namespace {

// Only bytes below 0x20, the quote and the backslash are flagged. 0x7f and every byte from 0x80 up
// pass through, so UTF-8 sequences stay intact.
constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

template <class Int>
void append_number(std::string& out, Int value) {
  // 24 bytes hold any 64-bit integer, which needs at most 20 digits plus a minus sign.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  // run marks where the pending unescaped bytes start. They are copied in one append before each
  // escape and once after the loop, so "a\nb" appends "a", then \n, then "b".
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!kNeedsEscape[c]) continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        constexpr char kHex[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(escape, sizeof escape);
      }
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

void Writer::key(std::string_view name) {
  before_value();
  append_json_string(out_, name);
  out_ += ':';
  // The colon already separates key from value, so the value that follows must not get a comma.
  need_comma_ = false;
}

void Writer::string(std::string_view text) {
  before_value();
  append_json_string(out_, text);
}

void Writer::integer(int64_t value) {
  before_value();
  append_number(out_, value);
}

void Writer::unsigned_integer(uint64_t value) {
  before_value();
  append_number(out_, value);
}

void Writer::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void Writer::null() {
  before_value();
  out_ += "null";
}

void Writer::raw(std::string_view json) {
  before_value();
  out_ += json;
}

}  // namespace quernel::json
