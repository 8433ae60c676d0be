#pragma once
// Why a commit does not fold: the first fault found, with the ids or the
// hash it concerns.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/display.h"
#include "doc/hash.h"
#include "doc/id.h"

namespace quernel::doc {

struct [[nodiscard]] FoldError {
  // An id created while present, or patched or deleted while absent.
  struct InvalidBlockId {
    BlockId id;
    friend bool operator==(InvalidBlockId, InvalidBlockId) = default;
  };
  struct InvalidPinId {
    PinId id;
    friend bool operator==(InvalidPinId, InvalidPinId) = default;
  };
  struct InvalidRouteId {
    RouteId id;
    friend bool operator==(InvalidRouteId, InvalidRouteId) = default;
  };
  struct InvalidRouteLabelId {
    RouteLabelId id;
    friend bool operator==(InvalidRouteLabelId, InvalidRouteLabelId) = default;
  };
  struct InvalidTextId {
    TextId id;
    friend bool operator==(InvalidTextId, InvalidTextId) = default;
  };
  struct InvalidAreaId {
    AreaId id;
    friend bool operator==(InvalidAreaId, InvalidAreaId) = default;
  };
  struct InvalidImageId {
    ImageId id;
    friend bool operator==(InvalidImageId, InvalidImageId) = default;
  };
  // A link that names no entity of the kind it must.
  struct InvalidBlockParent {
    BlockId block;
    BlockId parent;
    friend bool operator==(InvalidBlockParent, InvalidBlockParent) = default;
  };
  struct InvalidPinOwner {
    PinId pin;
    BlockId owner;
    friend bool operator==(InvalidPinOwner, InvalidPinOwner) = default;
  };
  struct InvalidRouteOwner {
    RouteId route;
    BlockId owner;
    friend bool operator==(InvalidRouteOwner, InvalidRouteOwner) = default;
  };
  struct InvalidRouteFrom {
    RouteId route;
    PinId pin;
    friend bool operator==(InvalidRouteFrom, InvalidRouteFrom) = default;
  };
  struct InvalidRouteTo {
    RouteId route;
    PinId pin;
    friend bool operator==(InvalidRouteTo, InvalidRouteTo) = default;
  };
  struct InvalidRouteLabelOwner {
    RouteLabelId label;
    RouteId owner;
    friend bool operator==(InvalidRouteLabelOwner, InvalidRouteLabelOwner) = default;
  };
  struct InvalidTextOwner {
    TextId text;
    BlockId owner;
    friend bool operator==(InvalidTextOwner, InvalidTextOwner) = default;
  };
  struct InvalidAreaOwner {
    AreaId area;
    BlockId owner;
    friend bool operator==(InvalidAreaOwner, InvalidAreaOwner) = default;
  };
  struct InvalidTop {
    BlockId top;
    friend bool operator==(InvalidTop, InvalidTop) = default;
  };
  struct InvalidImageOwner {
    ImageId image;
    BlockId owner;
    friend bool operator==(InvalidImageOwner, InvalidImageOwner) = default;
  };
  struct BlockCycle {
    BlockId block;
    friend bool operator==(BlockCycle, BlockCycle) = default;
  };
  // An asset op-code whose payload does not hash to the name it is filed under.
  struct AssetHashMismatch {
    AssetHash hash;
    friend bool operator==(const AssetHashMismatch&, const AssetHashMismatch&) = default;
  };
  struct AssetTooLarge {
    AssetHash hash;
    std::uint64_t size;
    friend bool operator==(const AssetTooLarge&, const AssetTooLarge&) = default;
  };

  using Fault = std::variant<InvalidBlockId, InvalidPinId, InvalidRouteId, InvalidRouteLabelId, InvalidTextId,
                             InvalidAreaId, InvalidImageId, InvalidBlockParent, InvalidPinOwner, InvalidRouteOwner,
                             InvalidRouteFrom, InvalidRouteTo, InvalidRouteLabelOwner, InvalidTextOwner,
                             InvalidAreaOwner, InvalidTop, InvalidImageOwner, BlockCycle, AssetHashMismatch,
                             AssetTooLarge>;

  Fault fault;

  template <class T>
    requires std::constructible_from<Fault, T&&>
  FoldError(T&& alternative) : fault(std::forward<T>(alternative)) {}
  friend bool operator==(const FoldError&, const FoldError&) = default;
};

// The id error of a kind: an id created twice, or patched or deleted absent.
// The first seven faults are the id errors, in the kinds' order.
template <EntityKind K>
FoldError invalid_id(Id<K> id) {
  using Fault = std::variant_alternative_t<kind_index<K>, FoldError::Fault>;
  static_assert(std::is_same_v<decltype(Fault::id), Id<K>>);
  return Fault{id};
}

// "invalid block id b3", "Block b1 parent b9 is not a block in the document", ...
std::string display_text(const FoldError& error);
// "InvalidBlockParent(b1, b9)".
std::string debug_text(const FoldError& error);

}  // namespace quernel::doc
