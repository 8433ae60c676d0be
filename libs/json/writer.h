#pragma once
// A writer of compact JSON: no blank or line break between tokens. Commas
// are placed by the writer; keys and values are written in the order called.

#include <cstdint>
#include <string>
#include <string_view>

namespace quernel::json {

class Writer {
 public:
  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  // An object key (as a JSON string) and its colon; its value follows.
  void key(std::string_view name);

  // `text` must be UTF-8. The quote, the backslash and the control
  // characters are escaped; every other character is written as it stands.
  void string(std::string_view text);
  void integer(int64_t value);
  void unsigned_integer(uint64_t value);
  void boolean(bool value);
  void null();
  // Text that is already JSON, written as one value.
  void raw(std::string_view json);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }
  void reserve(size_t bytes) { out_.reserve(bytes); }

 private:
  void before_value() {
    if (need_comma_) out_ += ',';
    need_comma_ = true;
  }
  void open(char bracket) {
    before_value();
    out_ += bracket;
    need_comma_ = false;
  }
  void close(char bracket) {
    out_ += bracket;
    need_comma_ = true;
  }

  std::string out_;
  // A value was written at this level, so the next one needs a comma.
  bool need_comma_ = false;
};

// Appends `text` as a JSON string, quotes included.
void append_json_string(std::string& out, std::string_view text);

}  // namespace quernel::json
