#pragma once
// The proof that a pin may take an edit of what it means: its name, type
// line, tag and I/O direction. A lock keeps a block's interface, so the pins
// of a locked block never get one.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "doc/id.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

class MaterialPin {
 public:
  // For a pin the document holds whose owner is unlocked, the root (0) or
  // a block the document does not hold; none otherwise.
  static std::optional<MaterialPin> of(const doc::Document& document, doc::PinId pin);
  // The proofs of the pins that have one, in the list's order; the others
  // are left out without a word.
  static std::vector<MaterialPin> of_each(const doc::Document& document, std::span<const doc::PinId> pins);

  constexpr doc::PinId pin() const { return pin_; }

  friend constexpr bool operator==(MaterialPin, MaterialPin) = default;

 private:
  constexpr explicit MaterialPin(doc::PinId pin) : pin_(pin) {}
  doc::PinId pin_;
};

// "MaterialPin(p7)".
std::string debug_text(MaterialPin proof);

}  // namespace quernel::editor::edit
