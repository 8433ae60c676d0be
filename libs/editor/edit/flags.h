#pragma once
// Lock flags, I/O directions, tag visibility, accents and label placement.
// A direction is part of a pin's meaning and needs a MaterialPin; the rest
// is presentation, which a lock does not hold. Each edit pushes only what
// changes and nothing for an absent target.

#include <optional>
#include <span>
#include <utility>
#include <variant>

#include "doc/commit.h"
#include "doc/fixed.h"
#include "doc/id.h"
#include "doc/values.h"
#include "editor/edit/material_pin.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// What set_accent recolours: a block's or a wire's role, or a pin's port
// accent.
using AccentTarget = std::variant<doc::BlockId, doc::RouteId, doc::PinId>;

// Which label place_label moves.
struct LabelTarget {
  struct BlockTitle {
    doc::BlockId block;
    friend bool operator==(BlockTitle, BlockTitle) = default;
  };
  struct BlockTypeLabel {
    doc::BlockId block;
    friend bool operator==(BlockTypeLabel, BlockTypeLabel) = default;
  };
  struct AreaTitle {
    doc::AreaId area;
    friend bool operator==(AreaTitle, AreaTitle) = default;
  };
  using Which = std::variant<BlockTitle, BlockTypeLabel, AreaTitle>;
  Which which;

  template <class T>
    requires std::constructible_from<Which, T&&>
  LabelTarget(T&& alternative) : which(std::forward<T>(alternative)) {}
  friend bool operator==(const LabelTarget&, const LabelTarget&) = default;
};

// Writes the opposite of `expected`, only while the block still holds
// `expected`: a request repeated after its fold changes nothing.
void set_locked(const doc::Document& document, doc::BlockId block, bool expected, doc::CommitBuilder& builder);

// The direction after `current` in the cycle Input, Output, InOut.
doc::PinDir next_dir(doc::PinDir current);

// Turns the pin to its next direction.
void cycle_dir(const doc::Document& document, MaterialPin proof, doc::CommitBuilder& builder);

// Turns every pin of the list to `dir`, in list order, skipping those that
// already face that way.
void set_dirs(const doc::Document& document, std::span<const MaterialPin> proofs, doc::PinDir dir,
              doc::CommitBuilder& builder);

// Hides or shows the tags of the pins, in list order.
void set_tag_visibility(const doc::Document& document, std::span<const doc::PinId> pins, bool hidden,
                        doc::CommitBuilder& builder);

// Accent0 is the plain role: setting it clears the accent.
void set_accent(const doc::Document& document, AccentTarget target, doc::Role role, doc::CommitBuilder& builder);

// The offset, then the side when one is given, each only when it moves.
// An offset a document file could not hold moves nothing.
void place_label(const doc::Document& document, const LabelTarget& target, std::optional<doc::LabelSide> side,
                 doc::FracVal offset, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
