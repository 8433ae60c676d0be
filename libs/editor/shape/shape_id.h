#pragma once
// The identity of one drawable shape of a scope: which kind it is and the
// entity that stands behind it.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "doc/id.h"

namespace quernel::editor::shape {

// Tag order matters: ids compare and sort by (kind, entity number).
enum class ShapeKind : std::uint32_t {
  Rect = 0,   // a child block of the scope
  Port = 1,   // a pin of the scope's own block, seen from inside
  Text = 2,   // a free text box
  Area = 3,   // an area
  Image = 4,  // an image
  Icon = 5,   // the icon of a child block
};

class ShapeId {
 public:
  static constexpr ShapeId rect(doc::BlockId id) { return {ShapeKind::Rect, id.value}; }
  static constexpr ShapeId port(doc::PinId id) { return {ShapeKind::Port, id.value}; }
  static constexpr ShapeId text(doc::TextId id) { return {ShapeKind::Text, id.value}; }
  static constexpr ShapeId area(doc::AreaId id) { return {ShapeKind::Area, id.value}; }
  static constexpr ShapeId image(doc::ImageId id) { return {ShapeKind::Image, id.value}; }
  static constexpr ShapeId icon(doc::BlockId id) { return {ShapeKind::Icon, id.value}; }

  constexpr ShapeKind kind() const { return kind_; }
  // The entity number, whatever its kind.
  constexpr std::uint32_t number() const { return number_; }

  // The block of a `Rect` or an `Icon`.
  constexpr std::optional<doc::BlockId> block() const {
    if (kind_ == ShapeKind::Rect || kind_ == ShapeKind::Icon) return doc::BlockId{number_};
    return std::nullopt;
  }
  constexpr std::optional<doc::PinId> port() const {
    if (kind_ == ShapeKind::Port) return doc::PinId{number_};
    return std::nullopt;
  }
  constexpr std::optional<doc::TextId> text() const {
    if (kind_ == ShapeKind::Text) return doc::TextId{number_};
    return std::nullopt;
  }
  constexpr std::optional<doc::AreaId> area() const {
    if (kind_ == ShapeKind::Area) return doc::AreaId{number_};
    return std::nullopt;
  }
  constexpr std::optional<doc::ImageId> image() const {
    if (kind_ == ShapeKind::Image) return doc::ImageId{number_};
    return std::nullopt;
  }

  friend constexpr auto operator<=>(ShapeId, ShapeId) = default;

 private:
  constexpr ShapeId(ShapeKind kind, std::uint32_t number) : kind_(kind), number_(number) {}
  ShapeKind kind_;
  std::uint32_t number_;
};

// "Rect", "Port", ...
std::string_view kind_name(ShapeKind kind);

// The variant and the entity id: "Rect(b7)", "Port(p3)", "Icon(b7)".
std::string debug_text(ShapeId id);

}  // namespace quernel::editor::shape

template <>
struct std::hash<quernel::editor::shape::ShapeId> {
  std::size_t operator()(quernel::editor::shape::ShapeId id) const noexcept {
    const std::uint64_t key = (static_cast<std::uint64_t>(id.kind()) << 32) | id.number();
    return std::hash<std::uint64_t>{}(key);
  }
};
