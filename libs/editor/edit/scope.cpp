/*
 * Formats scopes for debugging and hands out `UnlockedScope` proofs. `of` grants one for the root
 * unconditionally, and for a block only when the document holds that block unlocked. `still_holds`
 * reruns the same check against a later document.
 */
#include "editor/edit/scope.h"

#include <fmt/format.h>

#include "doc/document.h"

namespace quernel::editor::edit {

std::string debug_text(const Scope& scope) {
  if (const auto block = scope.block()) return fmt::format("Block({})", doc::display_text(*block));
  return "Root";
}

std::optional<UnlockedScope> UnlockedScope::of(const doc::Document& document, Scope scope) {
  const auto block = scope.block();
  if (!block) return UnlockedScope(scope);
  // Id 0 is the root's key, never a block that can own members of its own.
  if (block->is_zero()) return std::nullopt;
  const auto record = document.block(*block);
  // A block that is not held and a locked block both refuse the proof.
  if (!record || record->locked) return std::nullopt;
  return UnlockedScope(scope);
}

std::string debug_text(const UnlockedScope& proof) {
  return fmt::format("UnlockedScope({})", debug_text(proof.scope()));
}

bool still_holds(const doc::Document& document, const UnlockedScope& proof) {
  return UnlockedScope::of(document, proof.scope()).has_value();
}

}  // namespace quernel::editor::edit
