#pragma once
// What a drawing's delete is asked to remove: one shape, one wire, a
// selection of shapes or a list of pins.

#include <concepts>
#include <utility>
#include <variant>
#include <vector>

#include "doc/id.h"
#include "editor/shape/shape_id.h"

namespace quernel::editor::widget {

struct DeleteRequest {
  struct Shape {
    shape::ShapeId id;
    friend bool operator==(Shape, Shape) = default;
  };
  struct Route {
    doc::RouteId id;
    friend bool operator==(Route, Route) = default;
  };
  struct Shapes {
    std::vector<shape::ShapeId> ids;
    friend bool operator==(const Shapes&, const Shapes&) = default;
  };
  struct Pins {
    std::vector<doc::PinId> ids;
    friend bool operator==(const Pins&, const Pins&) = default;
  };
  using Which = std::variant<Shape, Route, Shapes, Pins>;
  Which which;

  template <class T>
    requires std::constructible_from<Which, T&&>
  DeleteRequest(T&& alternative) : which(std::forward<T>(alternative)) {}
  friend bool operator==(const DeleteRequest&, const DeleteRequest&) = default;
};

}  // namespace quernel::editor::widget
