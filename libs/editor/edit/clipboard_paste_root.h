#pragma once
// What a paste hands back: each shape it landed directly in the target
// scope (the roots of the pasted forest), for the host to select.

#include <cstdint>
#include <string>
#include <string_view>

#include "doc/id.h"
#include "editor/shape/shape_id.h"

namespace quernel::editor::edit {

class PasteRoot {
 public:
  // The tags in their order; a paste hands back the first five. A pin that
  // lands as a root is a port of the scope.
  enum class Tag : std::uint32_t { Block = 0, Port = 1, Text = 2, Area = 3, Image = 4, Icon = 5 };

  static constexpr PasteRoot block(doc::BlockId id) { return {Tag::Block, id.value}; }
  static constexpr PasteRoot port(doc::PinId id) { return {Tag::Port, id.value}; }
  static constexpr PasteRoot text(doc::TextId id) { return {Tag::Text, id.value}; }
  static constexpr PasteRoot area(doc::AreaId id) { return {Tag::Area, id.value}; }
  static constexpr PasteRoot image(doc::ImageId id) { return {Tag::Image, id.value}; }
  static constexpr PasteRoot icon(doc::BlockId id) { return {Tag::Icon, id.value}; }

  constexpr Tag tag() const { return tag_; }
  // The entity number, whatever its kind (a block's for Icon).
  constexpr std::uint32_t number() const { return number_; }

  // The drawable shape of the scope it stands for (a block is its Rect).
  shape::ShapeId shape() const;

  friend constexpr bool operator==(PasteRoot, PasteRoot) = default;

 private:
  constexpr PasteRoot(Tag tag, std::uint32_t number) : tag_(tag), number_(number) {}
  Tag tag_;
  std::uint32_t number_;
};

// "Block", "Port", ...
std::string_view tag_name(PasteRoot::Tag tag);

// The variant and the id's text form: "Block(b7)", "Port(p3)", "Icon(b7)".
std::string debug_text(PasteRoot root);

}  // namespace quernel::editor::edit
