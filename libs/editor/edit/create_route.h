#pragma once
// The wire stamp: a new wire between two pins, with its corners already
// solved by the caller.

#include <variant>
#include <vector>

#include "doc/commit.h"
#include "doc/records.h"
#include "editor/edit/scope.h"

namespace quernel::doc {
class Document;
struct DocView;
}

namespace quernel::editor::edit {

// The far end of a new wire: an existing pin, or a free slot of a scope on
// which the stamp first creates the destination pin.
struct RouteEnd {
  struct Pin {
    doc::PinId id;
    friend bool operator==(const Pin&, const Pin&) = default;
  };
  struct Slot {
    UnlockedScope scope;
    doc::PinSlot slot;
    friend bool operator==(const Slot&, const Slot&) = default;
  };
  std::variant<Pin, Slot> end;

  template <class T>
    requires std::constructible_from<std::variant<Pin, Slot>, T&&>
  RouteEnd(T&& alternative) : end(std::forward<T>(alternative)) {}
  friend bool operator==(const RouteEnd&, const RouteEnd&) = default;
};

struct RouteStamp {
  // Moved into the new wire unchanged, locked flags included.
  std::vector<doc::Waypoint> corners;
  // The scope that will own the wire.
  UnlockedScope scope;
  RouteEnd end;
  // The id of the destination pin; used only with a Slot end.
  doc::PinId end_pin;
  doc::RouteId id;
  doc::PinId from;
};

// Pushes, for a Slot end, the destination pin's create op-code, then the
// wire's. Pushes nothing when the commit would not fold or would break a
// rule: a start or end pin the document does not hold, an end pin that is
// the start pin, an end that is not a pin of the wire's scope (its own
// ports or its child blocks' pins, so the wire would never be drawn), a Slot end on a taken slot, a proof whose block has gone
// or been locked, an id already in use, or corners or a pin body outside
// the document extent.
void route(const doc::DocView& view, RouteStamp stamp, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
