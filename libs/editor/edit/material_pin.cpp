/*
 * Builds MaterialPin proofs from a document. A pin gets a proof when the document holds it and its
 * owner is not a locked block, and a list keeps the proofs it can get, in order.
 */
#include "editor/edit/material_pin.h"

#include <fmt/format.h>

#include "doc/document.h"

namespace quernel::editor::edit {

std::optional<MaterialPin> MaterialPin::of(const doc::Document& document, doc::PinId pin) {
  const doc::Pin* record = document.pin(pin);
  if (record == nullptr) return std::nullopt;
  // Owner 0 is the root, which is never locked, whatever a file files under 0.
  const doc::Block* owner = record->owner.is_zero() ? nullptr : document.block(record->owner);
  // An owner id the document does not hold leaves owner null, so such a pin still gets a proof.
  if (owner != nullptr && owner->locked) return std::nullopt;
  return MaterialPin(pin);
}

std::vector<MaterialPin> MaterialPin::of_each(const doc::Document& document, std::span<const doc::PinId> pins) {
  std::vector<MaterialPin> proofs;
  proofs.reserve(pins.size());
  for (const doc::PinId pin : pins)
    if (const auto proof = of(document, pin)) proofs.push_back(*proof);
  return proofs;
}

std::string debug_text(MaterialPin proof) { return fmt::format("MaterialPin({})", doc::display_text(proof.pin())); }

}  // namespace quernel::editor::edit
