#pragma once
// A reference to anything an op-code can touch: the document itself, one
// entity by id, or an asset by its hash. Its display text opens the narration
// of every op-code.

#include <string>
#include <variant>

#include "base/display.h"
#include "doc/hash.h"
#include "doc/id.h"

namespace quernel::doc {

struct EntityRef {
  struct Document {
    friend bool operator==(Document, Document) = default;
  };
  using Target = std::variant<Document, BlockId, PinId, RouteId, RouteLabelId, TextId, AreaId, ImageId, AssetHash>;

  Target target;

  EntityRef() = default;
  template <class T>
    requires std::constructible_from<Target, T>
  EntityRef(T value) : target(std::move(value)) {}

  friend bool operator==(const EntityRef&, const EntityRef&) = default;
};

// "document", "block b3", "route-label x2", "asset <64 hex digits>", ...
std::string display_text(const EntityRef& ref);

}  // namespace quernel::doc
