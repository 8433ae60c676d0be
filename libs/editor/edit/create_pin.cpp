#include "editor/edit/create_pin.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.h"
#include "base/numeric.h"
#include "doc/document.h"
#include "doc/doc_index.h"
#include "doc/grid_bridge.h"
#include "doc/id.h"
#include "doc/op_codes.h"
#include "editor/edit/extent.h"
#include "editor/edit/lower.h"
#include "editor/edit/standing.h"
#include "geom/grid.h"

namespace quernel::editor::edit {
namespace {

// The pins the index files under a scope that the document holds.
template <class Fn>
void for_each_scope_pin(const doc::DocView& view, doc::BlockId scope, Fn&& fn) {
  const doc::BlockIndex* members = view.index.scope(scope);
  if (members == nullptr) return;
  for (const doc::PinId id : members->pins)
    if (const doc::Pin* record = view.doc.pin(id)) fn(id, *record);
}

// n of a name "Port n": an optional "+", then ASCII digits (leading zeros
// allowed), the value within 32 bits. None for any other name.
std::optional<std::uint32_t> port_number(std::string_view name) {
  constexpr std::string_view prefix = "Port ";
  if (!name.starts_with(prefix)) return std::nullopt;
  return doc::read_decimal_u32(name.substr(prefix.size()));
}

std::size_t scalar_count(std::string_view text) {
  // Every byte that does not continue a UTF-8 sequence starts a scalar.
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

// A pin of the owner at the slot with the meaning given, without its body.
doc::Pin meant_pin(doc::BlockId owner, doc::PinSlot slot, std::string name, doc::PinDir dir, std::string tag) {
  doc::Pin pin;
  pin.owner = owner;
  pin.name = std::move(name);
  pin.tag = std::move(tag);
  pin.tag_hidden = false;
  pin.slot = slot;
  pin.dir = dir;
  pin.port_accent = doc::Role::Accent0;
  pin.flip_lr = false;
  return pin;
}

// The pin record without its body: owner, "Port N" and tag N, the slot.
doc::Pin pin_record(const doc::DocView& view, doc::BlockId owner, doc::PinSlot slot) {
  std::optional<std::uint32_t> highest;
  for_each_scope_pin(view, owner, [&](doc::PinId, const doc::Pin& record) {
    if (const auto n = port_number(record.name)) highest = std::max(highest.value_or(0), *n);
  });
  // The increment wraps: after "Port 4294967295" comes number 0.
  const std::uint32_t number = highest ? static_cast<std::uint32_t>(*highest + 1u) : 1u;
  return meant_pin(owner, slot, fmt::format("Port {}", number), doc::PinDir::InOut, fmt::format("{}", number));
}

}  // namespace

std::uint32_t body_cells(std::string_view name) {
  return base::saturating_narrow<std::uint32_t>(std::max<std::size_t>(5, scalar_count(name) / 2));
}

namespace {

// The body of a new pin inside its block's interior (the block's rectangle
// magnified four times), stepping outward past the bodies already there.
std::optional<doc::GridRect> pin_body(const doc::DocView& view, doc::BlockId owner, const doc::Block& block,
                                      const doc::Pin& pin) {
  const std::int64_t width = body_cells(pin.name);
  const std::int64_t x = block.rect.top_left.x;
  const std::int64_t w = block.rect.size.w;
  const std::int64_t row = std::int64_t{block.rect.top_left.y} + 12 * std::int64_t{pin.slot.offset};
  const bool west = pin.slot.side == doc::PinSide::West;
  const std::int64_t start = west ? x : std::max(x, x + 4 * w - width);
  const std::int64_t step = west ? -width : width;

  std::vector<doc::GridRect> obstacles;
  for_each_scope_pin(view, owner, [&](doc::PinId, const doc::Pin& other) { obstacles.push_back(other.rect); });

  const auto overlaps = [](std::int64_t ax, std::int64_t ay, std::int64_t aw, std::int64_t ah,
                           const doc::GridRect& b) {
    return ax < b.right() && b.top_left.x < ax + aw && ay < b.bottom() && b.top_left.y < ay + ah;
  };
  const std::int64_t last = static_cast<std::int64_t>(obstacles.size()) + 1;
  std::int64_t column = start + last * step;
  for (std::int64_t i = 0; i <= last; ++i) {
    const std::int64_t candidate = start + i * step;
    const bool blocked = std::ranges::any_of(
        obstacles, [&](const doc::GridRect& o) { return overlaps(candidate, row, width, 2, o); });
    if (!blocked) {
      column = candidate;
      break;
    }
  }
  return grid_rect(column, row, width, 2);
}

}  // namespace

SlotSet taken_slots(const doc::DocView& view, Scope scope) {
  SlotSet taken;
  for_each_scope_pin(view, scope.wire_id(), [&](doc::PinId, const doc::Pin& record) { taken.insert(record.slot); });
  return taken;
}

doc::PinSlot first_free_slot(const SlotSet& taken, doc::PinSlot from) {
  // s distinct places cannot fill the 2·s + 1 candidates from `from` on
  // through offset from + s, so the scan always ends inside them.
  const std::uint64_t past = std::min<std::uint64_t>(std::uint64_t{from.offset} + taken.size(), UINT32_MAX);
  for (std::uint64_t offset = from.offset; offset <= past; ++offset) {
    for (const doc::PinSide side : {doc::PinSide::West, doc::PinSide::East}) {
      const doc::PinSlot slot{side, static_cast<std::uint32_t>(offset)};
      if (offset == from.offset && side == doc::PinSide::West && from.side == doc::PinSide::East) continue;
      if (!taken.contains(slot)) return slot;
    }
  }
  // Unreachable but at the top of the 32-bit offsets.
  return doc::PinSlot{doc::PinSide::West, static_cast<std::uint32_t>(past)};
}

namespace {

// The record with its body placed by pin_init's rule, in a block scope.
std::optional<doc::Pin> with_body(const doc::DocView& view, const UnlockedScope& proof, doc::Pin pin) {
  const doc::Block* block = proof.scope().is_root() ? nullptr : view.doc.block(proof.owner());
  if (block != nullptr) {
    const auto body = pin_body(view, proof.owner(), *block, pin);
    if (!body) return std::nullopt;
    pin.rect = *body;
  }
  return pin;
}

}  // namespace

std::optional<doc::Pin> pin_init(const doc::DocView& view, const UnlockedScope& proof, doc::PinSlot slot) {
  return with_body(view, proof, pin_record(view, proof.owner(), slot));
}

void pin(const doc::DocView& view, const UnlockedScope& proof, doc::PinSlot slot, doc::PinId id,
         doc::CommitBuilder& builder) {
  if (!still_holds(view.doc, proof) || view.doc.pin(id) != nullptr || !in_extent(slot)) return;
  auto record = pin_init(view, proof, slot);
  if (!record) return;
  builder.push(doc::op::create(id, std::move(*record)));
}

std::optional<doc::GridRect> body_of_box(const geom::Rect& box) {
  const doc::GridRect drawn = doc::grid_rect_of(box);
  return grid_rect(drawn.top_left.x, drawn.top_left.y, drawn.size.w, 2);
}

void named_pin(const doc::DocView& view, const UnlockedScope& proof, doc::PinSlot slot, doc::PinId id,
               const PinMeaning& meaning, const std::optional<geom::Rect>& body, doc::CommitBuilder& builder) {
  if (!still_holds(view.doc, proof) || view.doc.pin(id) != nullptr || !in_extent(slot)) return;
  if (!base::is_utf8(meaning.name) || !base::is_utf8(meaning.tag)) return;
  if (taken_slots(view, proof.scope()).contains(slot)) return;
  doc::Pin record =
      meant_pin(proof.owner(), slot, std::string(meaning.name), meaning.dir, std::string(meaning.tag));
  if (body) {
    const auto given = body_of_box(*body);
    if (!given) return;
    record.rect = *given;
  } else {
    auto placed = with_body(view, proof, std::move(record));
    if (!placed) return;
    record = std::move(*placed);
  }
  builder.push(doc::op::create(id, std::move(record)));
}

std::uint64_t height_offering(std::uint32_t height, std::uint32_t offset) {
  // A block of h >= 4 cells offers the slots up to (h - 4) / 3, so slot o
  // needs h >= 3·o + 4; below that, two cells at a time.
  const std::uint64_t needed = geom::grid::rung_cells(offset);
  if (offset == 0 || height >= needed) return height;
  const std::uint64_t steps = (needed - height + 1) / 2;
  return height + 2 * steps;
}

void port(const doc::DocView& view, const UnlockedScope& proof, doc::PinId id, const geom::Rect& box,
          doc::CommitBuilder& builder) {
  const doc::Document& document = view.doc;
  if (!still_holds(document, proof) || document.pin(id) != nullptr) return;
  const doc::PinSlot slot = first_free_slot(taken_slots(view, proof.scope()));
  if (!in_extent(slot)) return;

  doc::Pin record = pin_record(view, proof.owner(), slot);
  // The box places and widens the body; its height is always 2.
  const auto body = body_of_box(box);
  if (!body) return;
  record.rect = *body;

  std::optional<doc::GridRect> grown;
  if (const doc::Block* block = proof.scope().is_root() ? nullptr : document.block(proof.owner())) {
    const std::uint64_t height = height_offering(block->rect.size.h, slot.offset);
    if (height != block->rect.size.h) {
      // The fold checks the grown block's parent links as they stand.
      if (!stands(document, proof.owner())) return;
      grown = grid_rect(block->rect.top_left.x, block->rect.top_left.y, block->rect.size.w,
                        static_cast<std::int64_t>(std::min<std::uint64_t>(height, INT64_MAX)));
      if (!grown) return;
    }
  }
  builder.push(doc::op::create(id, std::move(record)));
  if (grown) builder.push(doc::op::update(proof.owner(), doc::BlockUpdate::Rect{*grown}));
}

}  // namespace quernel::editor::edit
