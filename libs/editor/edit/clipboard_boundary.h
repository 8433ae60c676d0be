#pragma once
// The receiving side of one paste: the block whose edge takes the pasted
// pins that did not travel with their owner, the places its pins hold, and
// how it grows, once, when the pins went past what its height offers.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "doc/allocator.h"
#include "doc/commit.h"
#include "doc/records.h"
#include "editor/edit/create_pin.h"
#include "editor/edit/scope.h"

namespace quernel::doc {
struct DocView;
}

namespace quernel::editor::edit {

// Made at the start of one paste and dropped when it returns. Places are
// handed out in slot order (offset 0 West, offset 0 East, offset 1 West,
// ...), holes first, so the last one handed out is always the highest.
class Boundary {
 public:
  // `block` is the receiving block's record, none when pins cannot land;
  // `taken` the places its pins hold.
  Boundary(Scope scope, std::optional<doc::Block> block, SlotSet taken = {})
      : scope_(scope), block_(std::move(block)), taken_(std::move(taken)) {}

  // The scope's block when the document holds it unlocked (never at the
  // root), and the places of the pins the index files under the scope.
  static Boundary of(const doc::DocView& view, Scope scope);

  Scope scope() const { return scope_; }
  const std::optional<doc::Block>& block() const { return block_; }
  const SlotSet& taken() const { return taken_; }
  const std::optional<doc::PinSlot>& last() const { return last_; }

  // The first free place (first_free_slot), now taken and the last handed
  // out. Each hand-out resumes where the previous one stopped: every place
  // before it was taken then and still is.
  doc::PinSlot next_slot();

  // The height in cells the block must take to offer the last place, none
  // when it need not grow (no block, nothing handed out, tall enough). Grown
  // two cells at a time, so it need not stand on the height ladder. In 64
  // bits: it may pass the extent.
  std::optional<std::uint64_t> grown_height() const;

  // Whether the places handed out and the grown block stay in the extent.
  bool in_extent() const;

  // The block's rect update to the grown height, x, y and width kept; at
  // most one per paste, nothing when it need not grow or would leave the
  // extent.
  void push_growth(doc::CommitBuilder& builder) const;

 private:
  Scope scope_;
  std::optional<doc::Block> block_;
  SlotSet taken_;
  std::optional<doc::PinSlot> last_;
};

// Lands the pins of a pins payload on the scope's block: each at the next
// free place with a fresh id (the allocator's pin counter + 1, in list
// order), owned by the block, every other field (the body included) as
// carried; then the growth. Source ids and slots are not used. Returns the
// new ids. Nothing is pushed and the allocator stays when the block is
// absent, locked or the root, the list is empty, the pin counter has no
// room for the list, or a place, body or the grown height would leave the
// extent.
std::vector<doc::PinId> paste_pins(const doc::DocView& view, Scope scope,
                                   std::span<const std::pair<doc::PinId, doc::Pin>> pins, doc::Allocator& allocator,
                                   doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
