/*
 * Turns a paste root into the shape the host selects and into a readable text form. shape() passes
 * the stored number to the ShapeId constructor that matches the tag, and debug_text puts tag_name
 * in front of the bracketed tail of the shape's own text.
 */
#include "editor/edit/clipboard_paste_root.h"

#include <fmt/format.h>

namespace quernel::editor::edit {

shape::ShapeId PasteRoot::shape() const {
  switch (tag_) {
    case Tag::Block: return shape::ShapeId::rect(doc::BlockId{number_});
    case Tag::Port: return shape::ShapeId::port(doc::PinId{number_});
    case Tag::Text: return shape::ShapeId::text(doc::TextId{number_});
    case Tag::Area: return shape::ShapeId::area(doc::AreaId{number_});
    case Tag::Image: return shape::ShapeId::image(doc::ImageId{number_});
    case Tag::Icon: break;
  }
  // Icon has no return inside the switch, so it falls through to here and builds an icon shape
  // over the block number; any other tag value outside the enum also ends up here.
  return shape::ShapeId::icon(doc::BlockId{number_});
}

std::string_view tag_name(PasteRoot::Tag tag) {
  switch (tag) {
    case PasteRoot::Tag::Block: return "Block";
    case PasteRoot::Tag::Port: return "Port";
    case PasteRoot::Tag::Text: return "Text";
    case PasteRoot::Tag::Area: return "Area";
    case PasteRoot::Tag::Image: return "Image";
    case PasteRoot::Tag::Icon: return "Icon";
  }
  return "Unknown";
}

std::string debug_text(PasteRoot root) {
  // The shape's text names the same entity, "Rect(b7)" for a block.
  const std::string shape_text = shape::debug_text(root.shape());
  return fmt::format("{}{}", tag_name(root.tag()), std::string_view(shape_text).substr(shape_text.find('(')));
}

}  // namespace quernel::editor::edit
