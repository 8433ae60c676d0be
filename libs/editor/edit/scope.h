#pragma once
// Where a creating edit puts its entity, and the proof that it may.

#include <optional>
#include <string>
#include <variant>

#include "doc/id.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// The document root or the interior of one block.
class Scope {
 public:
  struct Root {
    friend constexpr bool operator==(Root, Root) = default;
  };
  struct Block {
    doc::BlockId id;
    friend constexpr bool operator==(Block, Block) = default;
  };

  constexpr Scope(Root root) : value_(root) {}
  constexpr Scope(Block block) : value_(block) {}
  static constexpr Scope root() { return Scope(Root{}); }
  static constexpr Scope of_block(doc::BlockId id) { return Scope(Block{id}); }

  constexpr const std::variant<Root, Block>& value() const { return value_; }
  constexpr bool is_root() const { return std::holds_alternative<Root>(value_); }
  // The block of a Block scope; none for the root.
  constexpr std::optional<doc::BlockId> block() const {
    if (const auto* b = std::get_if<Block>(&value_)) return b->id;
    return std::nullopt;
  }
  // The scope's key in the document index: 0 for the root.
  constexpr doc::BlockId wire_id() const { return block().value_or(doc::ROOT); }

  friend constexpr bool operator==(const Scope&, const Scope&) = default;

 private:
  std::variant<Root, Block> value_;
};

// "Root" or "Block(b7)".
std::string debug_text(const Scope& scope);

// Proof that a scope may take new members: always for the root, for a block
// only while the document holds it unlocked. Only `of` hands one out.
class UnlockedScope {
 public:
  static std::optional<UnlockedScope> of(const doc::Document& document, Scope scope);

  constexpr Scope scope() const { return scope_; }
  // The owner id of what is stamped with this proof: 0 at the root.
  constexpr doc::BlockId owner() const { return scope_.wire_id(); }

  friend constexpr bool operator==(const UnlockedScope&, const UnlockedScope&) = default;

 private:
  constexpr explicit UnlockedScope(Scope scope) : scope_(scope) {}
  Scope scope_;
};

// "UnlockedScope(Root)".
std::string debug_text(const UnlockedScope& proof);

// Whether the proof still speaks for this document: the stamps check it
// again, so that a proof taken before its block went away or was locked
// never stamps an entity the fold would refuse or the lock forbids.
bool still_holds(const doc::Document& document, const UnlockedScope& proof);

}  // namespace quernel::editor::edit
