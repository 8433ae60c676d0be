#pragma once
// Seeded random commits on a session at a scope of blocks, as a user makes
// them on the big samples: moves of one to three blocks by one to five
// cells, pin drags, resizes, new wires, deletes of wires and blocks, pastes
// (often into the channels between the sample's blocks, where its wires
// run), undo and redo. For the walks that check each commit and for the
// benchmark of the refresh after each.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "doc/pin_slot.h"
#include "editor/edit/move_conflicts.h"
#include "editor/edit/resize.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene.h"
#include "editor/session/testing/author_wire.h"
#include "editor/session/testing/random_picks.h"
#include "editor/shape/world_rect.h"
#include "editor/widget/drawing.h"
#include "geom/grid.h"
#include "store/document_nonce.h"

namespace quernel::editor::testing {

class RandomCommits {
 public:
  // Undo and redo step through the documents this walk committed.
  RandomCommits(session::Scene& scene, std::uint32_t seed) : scene_(scene), picks_(seed) {}

  // Called, when set, just before a pin drag's commit with a drawing of the
  // session: where a host draws the drag's last frame, to the slot the
  // drag releases at.
  std::function<void(widget::Drawing&, doc::PinId, doc::PinSlot)> pin_frame;
  // The same before a move's commit, with the moved blocks and the offset
  // its release moves them by: also where the release is refused (the
  // blocks would land on others), which commits nothing.
  std::function<void(widget::Drawing&, std::span<const shape::ShapeId>, geom::Vec2)> drag_frame;
  // Whether a step may redo; when not, it undoes in its place.
  bool redo = true;
  // How many of the next steps paste, whatever the pick: a sheet with many
  // pastes on its wires, then edited on.
  int pastes_first = 0;

  // One random step; what it was. `committed` tells whether it made a
  // commit (or stepped through the history), not a refusal or a no-op.
  std::string step(bool* committed = nullptr) {
    bool made = false;
    std::string what = next(made);
    if (committed != nullptr) *committed = made;
    return what;
  }

 private:
  using ShapeId = shape::ShapeId;

  int pick(int n) { return picks_.pick(n); }

  std::vector<doc::BlockId> blocks() {
    const widget::Drawing d = scene_.drawing();
    const doc::DocView read = d.read();
    return child_blocks(read.doc, read.index, d.scope());
  }
  std::vector<ShapeId> some_blocks(int most) {
    std::vector<ShapeId> out;
    for (const doc::BlockId b : picks_.some_of(blocks(), most)) out.push_back(ShapeId::rect(b));
    return out;
  }
  std::vector<doc::PinId> pins_of(doc::BlockId b) {
    const widget::Drawing d = scene_.drawing();
    std::vector<doc::PinId> out;
    for (const auto& [id, pin] : d.block_pins(b)) out.push_back(id);
    return out;
  }
  // One to five cells either way, often one.
  float offset() {
    const int cells = pick(2) == 0 ? 1 : 1 + pick(5);
    return geom::grid::cells_to_px(pick(2) == 0 ? cells : -cells);
  }

  template <class Operation>
  std::string commit(std::string what, bool& made, Operation&& op) {
    doc::Document before = scene_.document;
    made = scene_.commit(std::forward<Operation>(op)).has_value();
    remember(std::move(before), made);
    return what;
  }

  // A step that changed the document can be undone.
  void remember(doc::Document before, bool made) {
    if (!made || scene_.document.stamp() == before.stamp()) return;
    past_.push_back(std::move(before));
    future_.clear();
  }

  std::string next(bool& made) {
    int kind = pick(20);
    if (pastes_first > 0) {
      --pastes_first;
      kind = 16;
    }
    if (kind < 10) {
      const std::vector<ShapeId> some = some_blocks(1 + pick(3));
      if (some.empty()) return "no block";
      geom::Vec2 by{offset(), offset()};
      if (pick(3) == 0) {
        by.x = 0;
      } else if (pick(2) == 0) {
        by.y = 0;
      }
      if (drag_frame) {
        widget::Drawing d = scene_.drawing();
        drag_frame(d, some, by);
      }
      {
        const widget::Drawing d = scene_.drawing();
        if (!edit::move_conflicts(d.read(), some, edit::Moving::Group, by.x, by.y).empty()) return "a refused move";
      }
      std::string what = "move of";
      for (const ShapeId s : some) what += fmt::format(" b{}", s.number());
      return commit(what + fmt::format(" by ({}, {})", by.x, by.y), made,
                    [&](widget::Drawing& d) { d.move_shapes(some, by); });
    }
    if (kind == 10 || kind == 11) {
      const std::vector<ShapeId> one = some_blocks(1);
      if (one.empty()) return "no block";
      const std::vector<doc::PinId> pins = pins_of(*one.front().block());
      if (pins.empty()) return "no pin";
      const doc::PinId pin = picks_.one_of(pins);
      const doc::PinSlot slot{pick(2) == 0 ? doc::PinSide::West : doc::PinSide::East,
                              static_cast<std::uint32_t>(pick(4))};
      if (pin_frame) {
        widget::Drawing d = scene_.drawing();
        pin_frame(d, pin, slot);
      }
      return commit(fmt::format("p{} to {} {}", pin.value, slot.side == doc::PinSide::West ? "West" : "East",
                                slot.offset),
                    made, [&](widget::Drawing& d) { d.move_pin_snapped(pin, slot); });
    }
    if (kind == 12) {
      const std::vector<ShapeId> one = some_blocks(1);
      if (one.empty()) return "no block";
      const doc::BlockId b = *one.front().block();
      const geom::Rect was = shape::world_rect(scene_.document.block(b)->rect);
      const geom::Rect box{was.min, {was.max.x + picks_.cells(-1, 3), was.max.y + picks_.cells(0, 3)}};
      return commit(fmt::format("resize of b{}", b.value), made, [&](widget::Drawing& d) {
        d.gesture.author({d.document, d.index}, "resize", [&](doc::DocView view, doc::CommitBuilder& builder) {
          edit::resize(view, edit::ResizeTarget::block(b), box, builder);
        });
      });
    }
    if (kind == 13) {
      const std::vector<ShapeId> two = some_blocks(2);
      if (two.size() < 2) return "no two blocks";
      const std::vector<doc::PinId> from = pins_of(*two[0].block());
      const std::vector<doc::PinId> to = pins_of(*two[1].block());
      if (from.empty() || to.empty()) return "no pins";
      const doc::PinId a = picks_.one_of(from);
      const doc::PinId b = picks_.one_of(to);
      const doc::RouteId id{scene_.document.ids().routes + 1};
      return commit(fmt::format("new wire p{} to p{}", a.value, b.value), made,
                    [&](widget::Drawing& d) { author_wire(d, a, b, id); });
    }
    if (kind == 14) {
      const std::vector<doc::RouteId> wires = scene_.drawing().scope_route_ids();
      if (wires.empty()) return "no wire";
      const doc::RouteId r = picks_.one_of(wires);
      return commit(fmt::format("delete of r{}", r.value), made,
                    [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Route{r}); });
    }
    if (kind == 15) {
      const std::vector<ShapeId> one = some_blocks(1);
      if (one.empty()) return "no block";
      const ShapeId b = one.front();
      return commit(fmt::format("delete of b{}", b.number()), made,
                    [&](widget::Drawing& d) { d.remove(widget::DeleteRequest::Shape{b}); });
    }
    if (kind == 16) {
      std::vector<edit::Target> targets;
      for (const ShapeId s : some_blocks(1 + pick(3))) targets.emplace_back(*s.block());
      const auto text = session::copy_selection(scene_, targets).to_json();
      if (!text) return "nothing copied";
      // Half of them half a block's pitch aside, into the channels where
      // the sample's wires run.
      doc::GridVec drop{pick(17) - 8, pick(17) - 8};
      if (pick(2) == 0) {
        if (pick(2) == 0) {
          drop.x = pick(2) == 0 ? 8 : -8;
        } else {
          drop.y = pick(2) == 0 ? 8 : -8;
        }
      }
      const std::string what = fmt::format("paste of {} blocks at ({}, {})", targets.size(), drop.x, drop.y);
      doc::Document before = scene_.document;
      made = session::paste_text(scene_, *text, drop, store::DocumentNonce{1}).has_value();
      remember(std::move(before), made);
      return what;
    }
    if (kind <= 18 || !redo) {
      if (past_.empty()) return "nothing to undo";
      future_.push_back(std::move(scene_.document));
      scene_.document = std::move(past_.back());
      past_.pop_back();
      made = true;
      return "undo";
    }
    if (future_.empty()) return "nothing to redo";
    past_.push_back(std::move(scene_.document));
    scene_.document = std::move(future_.back());
    future_.pop_back();
    made = true;
    return "redo";
  }

  session::Scene& scene_;
  RandomPicks picks_;
  std::vector<doc::Document> past_;
  std::vector<doc::Document> future_;
};

}  // namespace quernel::editor::testing
