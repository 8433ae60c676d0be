// The drawing's acts for building a document in code, beside those a
// pointer makes: areas, pins with their names and directions, images and
// icons. Each answers whether it made anything, since a host building in
// code has no picture to see a refusal in.

#include <optional>
#include <string_view>

#include "doc/commit.h"
#include "doc/document.h"
#include "editor/edit/assets_icon.h"
#include "editor/edit/assets_image.h"
#include "editor/edit/create.h"
#include "editor/edit/create_pin.h"
#include "editor/edit/scope.h"
#include "editor/gesture/edit_names.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::widget {
namespace {

// Runs the stamp and tells whether it pushed anything.
template <class Stamp>
bool pushed(doc::CommitBuilder& builder, Stamp&& stamp) {
  const std::size_t before = builder.ops.size();
  stamp();
  return builder.ops.size() > before;
}

}  // namespace

std::optional<doc::AreaId> Drawing::add_area(geom::Pos2 first, geom::Pos2 opposite) {
  const std::optional<doc::AreaId> id = gesture.mint<doc::AreaKind>(document);
  const edit::Scope here = edit_scope();
  const geom::Rect box{first, opposite};
  bool made = false;
  author(gesture::edit_name::ADD_AREA, [&](doc::DocView view, doc::CommitBuilder& builder) {
    const auto proof = edit::UnlockedScope::of(view.doc, here);
    if (id && proof) made = pushed(builder, [&] { edit::area(view, *proof, *id, box, builder); });
  });
  return made ? id : std::nullopt;
}

std::optional<doc::PinId> Drawing::add_pin(const NewPin& pin) {
  const std::optional<doc::PinId> id = gesture.mint<doc::PinKind>(document);
  const edit::Scope owner = pin.block.is_zero() ? edit::Scope::root() : edit::Scope::of_block(pin.block);
  const edit::PinMeaning meaning{.name = pin.name, .dir = pin.dir, .tag = pin.tag};
  bool made = false;
  author(gesture::edit_name::ADD_PIN, [&](doc::DocView view, doc::CommitBuilder& builder) {
    const auto proof = edit::UnlockedScope::of(view.doc, owner);
    if (id && proof)
      made = pushed(builder, [&] { edit::named_pin(view, *proof, pin.slot, *id, meaning, pin.body, builder); });
  });
  return made ? id : std::nullopt;
}

std::optional<doc::ImageId> Drawing::add_image(const doc::Asset& picture, const edit::Placement& placement) {
  const std::optional<doc::ImageId> id = gesture.mint<doc::ImageKind>(document);
  const edit::Scope here = edit_scope();
  bool made = false;
  author(gesture::edit_name::ADD_IMAGE, [&](doc::DocView view, doc::CommitBuilder& builder) {
    // The stamp leaves the owner to the fold, which refuses a missing one.
    const auto block = here.block();
    if (!id || (block && view.doc.block(*block) == nullptr)) return;
    made = pushed(builder, [&] { edit::image(view.doc, here, placement, *id, picture, builder); });
  });
  return made ? id : std::nullopt;
}

bool Drawing::set_icon(doc::BlockId block, const doc::Asset& picture) {
  bool made = false;
  author(gesture::edit_name::SET_ICON, [&](doc::DocView view, doc::CommitBuilder& builder) {
    made = pushed(builder, [&] { edit::set_icon(view.doc, block, picture, builder); });
  });
  return made;
}

}  // namespace quernel::editor::widget
