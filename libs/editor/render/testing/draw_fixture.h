#pragma once
// A recording over the Roboto face with the stock theme, for tests that
// draw or measure, small helpers to read the ops back, and a pin to draw.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "doc/pin.h"
#include "editor/render/draw_context.h"
#include "base/assert.h"
#include "paint/extent.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "text/shaper.h"

namespace quernel::editor::testing {

using Rec = paint::Recording<text::Shaper>;
using Ext = paint::Extent<Rec>;

inline const text::Shaper& roboto() {
  static const text::Shaper shaper = [] {
    auto made = text::Shaper::create(0);
    QUERNEL_ASSERT(made, "face 0 is embedded");
    return std::move(*made);
  }();
  return shaper;
}

struct DrawFixture {
  paint::Theme theme = paint::Theme::stock();
  Rec recording{roboto(), theme.palette};
  Ext extent{recording};

  render::DrawContext<Rec> ctx(float alpha = 1.0f) { return {theme, recording, alpha}; }
  render::DrawContext<Ext> measure(float alpha = 1.0f) { return {theme, extent, alpha}; }

  const std::vector<paint::DrawOp>& ops() const { return recording.ops(); }

  // Every op of one kind, in recorded order.
  template <class Op>
  std::vector<Op> all() const {
    std::vector<Op> out;
    for (const auto& op : recording.ops())
      if (const auto* o = std::get_if<Op>(&op)) out.push_back(*o);
    return out;
  }

  // The text of every text op (plain, wrapped or turned), in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& op : recording.ops()) {
      if (const auto* t = std::get_if<paint::TextOp>(&op)) out.push_back(t->text);
      if (const auto* t = std::get_if<paint::WrappedTextOp>(&op)) out.push_back(t->text);
      if (const auto* t = std::get_if<paint::TurnedTextOp>(&op)) out.push_back(t->text);
    }
    return out;
  }

  // The recorded box of the first text op with that text.
  std::optional<geom::Rect> box_of(std::string_view text) const {
    for (const auto& op : recording.ops()) {
      if (const auto* t = std::get_if<paint::TextOp>(&op); t && t->text == text) return t->rect;
      if (const auto* t = std::get_if<paint::WrappedTextOp>(&op); t && t->text == text) return t->rect;
    }
    return std::nullopt;
  }

  void clear() { recording.take_ops(); }
};

// A pin at that slot, in-out unless told, every other field at its default.
inline doc::Pin pin_at(doc::PinSide side, std::uint32_t slot, doc::PinDir dir = doc::PinDir::InOut) {
  doc::Pin p;
  p.slot = {side, slot};
  p.dir = dir;
  return p;
}

}  // namespace quernel::editor::testing
