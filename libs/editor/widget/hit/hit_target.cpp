/*
 * Renders hit answers as short debug strings. Each HitTarget alternative has its own format; pins
 * are spelled out field by field, with their part named by part_name.
 */
#include "editor/widget/hit/hit_target.h"

#include <fmt/format.h>

#include "base/debug_struct.h"
#include "doc/overloaded.h"

namespace quernel::editor::widget {

std::string_view part_name(PinPart part) {
  switch (part) {
    case PinPart::Name: return "Name";
    case PinPart::Type: return "Type";
    case PinPart::Tag: return "Tag";
    case PinPart::Stub: return "Stub";
  }
  // Reached only for a value outside the enumerators, which reads as Name.
  return "Name";
}

std::string debug_text(const HitTarget& target) {
  using H = HitTarget;
  // The overload set needs one lambda per alternative of the variant; a new HitTarget kind will
  // not compile until it gets one here.
  return std::visit(
      doc::Overloaded{
          [](const H::Title& t) { return fmt::format("Title({})", shape::debug_text(t.shape)); },
          [](const H::BlockType& t) { return fmt::format("BlockType({})", doc::debug_text(t.block)); },
          [](const H::PortBody& t) { return fmt::format("PortBody({})", doc::debug_text(t.pin)); },
          [](const H::Pin& t) {
            return base::DebugStruct("Pin")
                .field("anchor", doc::debug_text(t.anchor))
                .field("part", part_name(t.part))
                .field("row_offset", fmt::format("{}", t.row_offset))
                .field("side", doc::debug_text(t.side))
                .finish();
          },
          [](const H::RouteLabel& t) {
            return fmt::format("RouteLabel({}, {})", doc::debug_text(t.route), doc::debug_text(t.label));
          },
          [](const H::Route& t) { return fmt::format("Route({})", doc::debug_text(t.route)); },
          [](const H::Shape& t) { return fmt::format("Shape({})", shape::debug_text(t.shape)); },
      },
      target.value);
}

}  // namespace quernel::editor::widget
