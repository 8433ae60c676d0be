#pragma once
// The state a shape is drawn in.

#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

#include "doc/id.h"
#include "editor/render/pin_place.h"
#include "editor/render/resize_mode.h"
#include "geom/pos2.h"

namespace quernel::editor::shape {

struct ShapeMode {
  // As stored; the scene always draws this state.
  struct Plain {};
  // Text boxes draw nothing; every other shape draws as Plain.
  struct Hidden {};
  // At the rectangle moved by the offset, with a grid-snapped ghost where
  // the kind has one.
  struct Moved {
    geom::Vec2 offset;
  };
  // With the given corner moved by the offset, normalised and snapped where
  // the kind snaps, with selection handles.
  struct Resized {
    geom::Vec2 offset;
    render::ResizeMode corner = render::ResizeMode::RightBottom;
  };
  // With selection handles; quiet suppresses the placeholders of empty labels.
  struct Selected {
    bool quiet = false;
  };
  // A block one of whose pins is being dragged.
  struct PinDragged {
    std::optional<std::uint32_t> target;  // the slot it would land on
    doc::PinId pin;
    float dy = 0.0f;
    render::SideOverride side = render::SideOverride::Own;
  };
  // A block or area whose title is being dragged.
  struct TitleDragged {
    geom::Vec2 offset;
  };
  // A block whose type label is being dragged.
  struct TypeDragged {
    geom::Vec2 offset;
  };

  using State = std::variant<Plain, Hidden, Moved, Resized, Selected, PinDragged, TitleDragged, TypeDragged>;
  State state;

  ShapeMode() = default;
  template <class T>
    requires std::is_constructible_v<State, T>
  ShapeMode(T value) : state(std::move(value)) {}  // NOLINT: any state reads as a mode

  template <class T>
  const T* as() const {
    return std::get_if<T>(&state);
  }
};

}  // namespace quernel::editor::shape
