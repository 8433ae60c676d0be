/*
 * Turns shape kinds and shape ids into readable text for debugging. kind_name maps a kind to its
 * tag word, and debug_text wraps the entity's own display text in that word, as in "Rect(b7)".
 */
#include "editor/shape/shape_id.h"

#include <fmt/format.h>

namespace quernel::editor::shape {

std::string_view kind_name(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Rect: return "Rect";
    case ShapeKind::Port: return "Port";
    case ShapeKind::Text: return "Text";
    case ShapeKind::Area: return "Area";
    case ShapeKind::Image: return "Image";
    case ShapeKind::Icon: return "Icon";
  }
  // Reached only when the kind holds a value that is none of the six enumerators, such as one cast
  // from a stray integer.
  return "Unknown";
}

std::string debug_text(ShapeId id) {
  std::string entity;
  switch (id.kind()) {
    case ShapeKind::Rect:
    // Rect and Icon both carry a block id, so block() is set for both kinds and the dereference
    // holds. Each case reads the accessor that matches its kind.
    case ShapeKind::Icon: entity = doc::display_text(*id.block()); break;
    case ShapeKind::Port: entity = doc::display_text(*id.port()); break;
    case ShapeKind::Text: entity = doc::display_text(*id.text()); break;
    case ShapeKind::Area: entity = doc::display_text(*id.area()); break;
    case ShapeKind::Image: entity = doc::display_text(*id.image()); break;
  }
  return fmt::format("{}({})", kind_name(id.kind()), entity);
}

}  // namespace quernel::editor::shape
