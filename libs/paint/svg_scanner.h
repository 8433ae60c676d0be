#pragma once
// A forgiving reader of the start tags of SVG (XML) text, for finding the
// size attributes of a picture. It never fails: broken markup is counted
// and skipped, and reading goes on after it. It reads only what the text
// holds: attribute values expand the five predefined entities and character
// references, nothing else (no DTD, no external anything).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quernel::paint {

struct SvgAttribute {
  std::string_view name;
  std::string value;  // with entities and character references expanded
};

struct SvgStartTag {
  std::string_view name;  // as written, prefix included ("svg", "svg:svg")
  std::vector<SvgAttribute> attributes;

  // The value of the last attribute of that exact name, if any.
  const std::string* attribute(std::string_view key) const;
};

class SvgScanner {
 public:
  explicit SvgScanner(std::string_view text) : text_(text) {}

  // The next start tag (or empty-element tag) in document order; nothing at
  // the end of the text. Comments, CDATA sections, declarations, processing
  // instructions, end tags and character data are passed over.
  std::optional<SvgStartTag> next();

  // How many pieces of broken markup were skipped so far.
  std::size_t errors() const { return errors_; }

 private:
  // Skips past the next occurrence of `end`, or to the end of the text (an
  // error) when there is none.
  void skip_past(std::string_view end);
  // Skips a declaration such as a DOCTYPE, brackets and quotes included.
  void skip_declaration();
  // Counts an error and resumes after the next '>'.
  void recover();
  std::optional<SvgStartTag> start_tag();

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t errors_ = 0;
};

}  // namespace quernel::paint
