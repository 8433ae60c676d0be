/*
 * Applies single-field patches to entity records and prints patches for debugging. Each update
 * type holds a variant with one alternative per field. apply visits that variant and assigns the
 * one field of the record, and label-valued fields are patched through apply on the nested Label.
 * debug_text prints any patch through debug_change, which formats the alternative's name with its
 * value, the value spelled by a debug_value overload chosen by its type.
 */
#include "doc/patches.h"

#include <fmt/format.h>

#include "base/debug_struct.h"
#include "base/debug_text.h"
#include "doc/overloaded.h"

namespace quernel::doc {
namespace {

// debug_value picks a spelling by the changed field's type: strings are quoted, and bools and
// waypoint lists go through the base helpers.
std::string debug_value(const std::string& text) { return base::debug_quote(text); }
std::string debug_value(bool flag) { return base::debug_bool(flag); }
std::string debug_value(const std::vector<Waypoint>& corners) {
  return base::debug_list(corners, [](Waypoint w) { return debug_text(w); });
}
// An absent width prints None, and a present one prints Some(n).
std::string debug_value(const std::optional<NonZeroU32>& width) {
  return width ? fmt::format("Some({})", width->get()) : "None";
}
// This is the fallback for every other field type: the non-template overloads above win on an
// exact match, and the rest use that type's own debug_text.
template <class T>
std::string debug_value(const T& value) {
  return debug_text(value);
}

// "Variant(value)" of whichever alternative the patch holds.
template <class Change>
std::string debug_change(const Change& change) {
  // Every alternative of each update variant must carry name and value members for this generic
  // lambda to compile.
  return std::visit(
      [](const auto& alternative) { return fmt::format("{}({})", alternative.name, debug_value(alternative.value)); },
      change);
}

}  // namespace

// Only the one field the patch names is overwritten, and every other field of the label keeps its
// value. Overloaded has no catch-all here, so a new alternative in an update variant stops
// compiling until apply handles it.
void apply(Label& label, const LabelUpdate& patch) {
  std::visit(Overloaded{
                 [&](const LabelUpdate::Name& p) { label.name = p.value; },
                 [&](const LabelUpdate::Side& p) { label.side = p.value; },
                 [&](const LabelUpdate::Offset& p) { label.offset = p.value; },
                 [&](const LabelUpdate::Hidden& p) { label.hidden = p.value; },
             },
             patch.change);
}

// Title and TypeLabel carry a label patch rather than a whole label, so they recurse into
// apply(Label&) and change one field of the nested label.
void apply(Block& block, const BlockUpdate& patch) {
  std::visit(Overloaded{
                 [&](const BlockUpdate::Parent& p) { block.parent = p.value; },
                 [&](const BlockUpdate::Rect& p) { block.rect = p.value; },
                 [&](const BlockUpdate::Locked& p) { block.locked = p.value; },
                 [&](const BlockUpdate::Role& p) { block.role = p.value; },
                 [&](const BlockUpdate::Icon& p) { block.icon = p.value; },
                 [&](const BlockUpdate::Title& p) { apply(block.title, p.value); },
                 [&](const BlockUpdate::TypeLabel& p) { apply(block.type_label, p.value); },
             },
             patch.change);
}

void apply(Pin& pin, const PinUpdate& patch) {
  std::visit(Overloaded{
                 [&](const PinUpdate::Owner& p) { pin.owner = p.value; },
                 [&](const PinUpdate::Name& p) { pin.name = p.value; },
                 [&](const PinUpdate::TypeName& p) { pin.type_name = p.value; },
                 [&](const PinUpdate::Tag& p) { pin.tag = p.value; },
                 [&](const PinUpdate::TagHidden& p) { pin.tag_hidden = p.value; },
                 [&](const PinUpdate::Rect& p) { pin.rect = p.value; },
                 [&](const PinUpdate::Slot& p) { pin.slot = p.value; },
                 [&](const PinUpdate::Dir& p) { pin.dir = p.value; },
                 [&](const PinUpdate::PortAccent& p) { pin.port_accent = p.value; },
                 [&](const PinUpdate::FlipLR& p) { pin.flip_lr = p.value; },
             },
             patch.change);
}

// Waypoints replaces the whole list; there is no patch for a single corner.
void apply(Route& route, const RouteUpdate& patch) {
  std::visit(Overloaded{
                 [&](const RouteUpdate::Owner& p) { route.owner = p.value; },
                 [&](const RouteUpdate::Name& p) { route.name = p.value; },
                 [&](const RouteUpdate::Role& p) { route.role = p.value; },
                 [&](const RouteUpdate::Waypoints& p) { route.waypoints = p.value; },
             },
             patch.change);
}

// apply only assigns: it does no checks on owners, positions, rects or assets.
void apply(RouteLabel& label, const RouteLabelUpdate& patch) {
  std::visit(Overloaded{
                 [&](const RouteLabelUpdate::Owner& p) { label.owner = p.value; },
                 [&](const RouteLabelUpdate::Pos& p) { label.pos = p.value; },
             },
             patch.change);
}

void apply(Text& text, const TextUpdate& patch) {
  std::visit(Overloaded{
                 [&](const TextUpdate::Owner& p) { text.owner = p.value; },
                 [&](const TextUpdate::Text& p) { text.text = p.value; },
                 [&](const TextUpdate::Pos& p) { text.pos = p.value; },
                 [&](const TextUpdate::Role& p) { text.role = p.value; },
                 [&](const TextUpdate::Width& p) { text.width = p.value; },
             },
             patch.change);
}

// Area titles are patched field by field through apply(Label&), as block titles are.
void apply(Area& area, const AreaUpdate& patch) {
  std::visit(Overloaded{
                 [&](const AreaUpdate::Owner& p) { area.owner = p.value; },
                 [&](const AreaUpdate::Rect& p) { area.rect = p.value; },
                 [&](const AreaUpdate::Role& p) { area.role = p.value; },
                 [&](const AreaUpdate::Title& p) { apply(area.title, p.value); },
             },
             patch.change);
}

void apply(Image& image, const ImageUpdate& patch) {
  std::visit(Overloaded{
                 [&](const ImageUpdate::Owner& p) { image.owner = p.value; },
                 [&](const ImageUpdate::Asset& p) { image.asset = p.value; },
                 [&](const ImageUpdate::Rect& p) { image.rect = p.value; },
             },
             patch.change);
}

// All patch kinds share debug_change, which prints whichever single change the patch holds.
std::string debug_text(const LabelUpdate& patch) { return debug_change(patch.change); }
std::string debug_text(const BlockUpdate& patch) { return debug_change(patch.change); }
std::string debug_text(const PinUpdate& patch) { return debug_change(patch.change); }
std::string debug_text(const RouteUpdate& patch) { return debug_change(patch.change); }
std::string debug_text(const RouteLabelUpdate& patch) { return debug_change(patch.change); }
std::string debug_text(const TextUpdate& patch) { return debug_change(patch.change); }
std::string debug_text(const AreaUpdate& patch) { return debug_change(patch.change); }
std::string debug_text(const ImageUpdate& patch) { return debug_change(patch.change); }

}  // namespace quernel::doc
