#pragma once
// Placing a picture as an image of its own, where the user clicked or in
// the box the user dragged. Images are stored in free pixels, never snapped.

#include <variant>

#include "doc/asset.h"
#include "doc/commit.h"
#include "doc/id.h"
#include "editor/edit/scope.h"
#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// Where `image` puts the picture.
struct Placement {
  // A click point and the picture's own size (x the width, y the height):
  // centred on the point, the longer side made 120 px, the aspect kept. A
  // size component that is negative or not finite counts as 1.
  struct Clicked {
    geom::Pos2 at;
    geom::Vec2 size;
    friend constexpr bool operator==(Clicked, Clicked) = default;
  };
  // The box drawn, in world pixels, taken as it is (corners in any order).
  struct Dragged {
    geom::Rect rect;
    friend constexpr bool operator==(const Dragged&, const Dragged&) = default;
  };

  std::variant<Clicked, Dragged> value;

  template <class T>
    requires std::constructible_from<std::variant<Clicked, Dragged>, T&&>
  constexpr Placement(T&& alternative) : value(std::forward<T>(alternative)) {}
  friend constexpr bool operator==(const Placement&, const Placement&) = default;
};

// The picture's box in world pixels for a placement.
geom::Rect placed_box(const Placement& placement);

// Files the payload when the document lacks it, then creates the image
// `id` (minted by the caller) in the scope. Neither the owner's existence
// nor its lock is tested (the fold refuses a missing owner). Nothing at all
// (payload included) when the payload is not `filable`, or the box is not
// finite or leaves the screen range.
void image(const doc::Document& document, Scope scope, const Placement& placement, doc::ImageId id,
           const doc::Asset& asset, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
