#pragma once
// Commit labels: the sentence the host's history shows for a commit, worded
// from the op-codes a gesture authored and the document before them
// ("Rename block “Filter” to “Notch”", "Delete 2 blocks", "Add image").
// Not to be confused with the placed-name doc::Label of titles.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "doc/id.h"
#include "doc/op_codes.h"

namespace quernel::doc {
class Document;
struct DocView;
}

namespace quernel::editor::edit::describe {

// The verbs the system itself sets: a session forwarding a request, an idle
// gesture, and the verb that replaces the caller's when a rename names
// something that had no name.
inline constexpr std::string_view EDIT = "Edit";
inline constexpr std::string_view IDLE = "Idle";
inline constexpr std::string_view NAME = "Name";

// A gesture's title, from which its commit's label is worded.
struct Label {
  // A finished text, used as it is.
  struct Verbatim {
    std::string text;
    friend bool operator==(const Verbatim&, const Verbatim&) = default;
  };
  // A one-word verb (static text); the op-codes supply the rest.
  struct Automatic {
    std::string_view verb;
    friend bool operator==(Automatic, Automatic) = default;
  };
  using Value = std::variant<Verbatim, Automatic>;
  Value value;

  template <class T>
    requires std::constructible_from<Value, T&&>
  Label(T&& alternative) : value(std::forward<T>(alternative)) {}
  friend bool operator==(const Label&, const Label&) = default;

  // A Verbatim label's own text. An Automatic label gives its verb, a space
  // and the subject of the op-codes, with the first character upper-cased:
  // "Move untitled block", "Edit 3 shapes", "Add the drawing". Only
  // `view.doc`, the document before the op-codes, is read.
  std::string describing(const doc::DocView& view, std::span<const doc::OpCodes> ops) const;
};

// "Verbatim(\"Imported\")", "Automatic(\"Edit\")".
std::string debug_text(const Label& label);

// "block “Filter”" with the name trimmed, or "untitled block" when the name
// is absent or blank. A name of more than 40 characters is quoted as its
// excerpt (edit/excerpt.h): a label stays a short sentence.
std::string called(std::string_view kind, std::optional<std::string_view> name);

// "from Filter:out to c:in": each end as the trimmed title of the pin's
// owner block and the trimmed pin name, either read as "untitled block" or
// "untitled pin" when absent or blank, and a long one as its excerpt.
std::string between(const doc::Document& document, doc::PinId from, doc::PinId to);

// The text trimmed of white space, or none when nothing is left.
std::optional<std::string> nonblank(std::optional<std::string_view> text);

}  // namespace quernel::editor::edit::describe
