/*
 * Small edits that set a lock, pin direction, tag visibility, accent role or label placement. Each
 * reads the current record from the document and pushes nothing when the record is missing or
 * already holds the requested value. Otherwise it pushes one update per changed field into the
 * builder, so repeating a request adds no ops.
 */
#include "editor/edit/flags.h"

#include <array>
#include <vector>

#include "doc/document.h"
#include "doc/op_codes.h"
#include "doc/overloaded.h"
#include "editor/edit/extent.h"

namespace quernel::editor::edit {
namespace {

// The patch built in place from its alternative: moving a built RouteUpdate
// draws a false maybe-uninitialized warning from g++ 12 under sanitizers.
doc::OpCodes route_role(doc::RouteId id, doc::Role role) {
  using Op = doc::OpCodes::Route;
  return doc::OpCodes(std::in_place_type<Op>, id, std::in_place_type<Op::Crud::Update>, doc::RouteUpdate::Role{role});
}

}  // namespace

// `expected` is the lock state the caller saw; the flip to !expected is pushed only if the record
// still holds it, so a stale request does nothing.
void set_locked(const doc::Document& document, doc::BlockId block, bool expected, doc::CommitBuilder& builder) {
  const doc::Block* record = document.block(block);
  if (record == nullptr || record->locked != expected) return;
  builder.push(doc::op::update(block, doc::BlockUpdate::Locked{!expected}));
}

// Cycles Input to Output to InOut and back to Input; the return after the switch covers a value
// outside the three enumerators.
doc::PinDir next_dir(doc::PinDir current) {
  switch (current) {
    case doc::PinDir::Input: return doc::PinDir::Output;
    case doc::PinDir::InOut: return doc::PinDir::Input;
    case doc::PinDir::Output: return doc::PinDir::InOut;
  }
  return doc::PinDir::Input;
}

// Every existing pin gets an update, since next_dir never returns its argument.
void cycle_dir(const doc::Document& document, MaterialPin proof, doc::CommitBuilder& builder) {
  const doc::Pin* pin = document.pin(proof.pin());
  if (pin == nullptr) return;
  builder.push(doc::op::update(proof.pin(), doc::PinUpdate::Dir{next_dir(pin->dir)}));
}

// Pushes one Dir update for each listed pin whose direction differs, in the span's order.
void set_dirs(const doc::Document& document, std::span<const MaterialPin> proofs, doc::PinDir dir,
              doc::CommitBuilder& builder) {
  for (const MaterialPin proof : proofs) {
    const doc::Pin* pin = document.pin(proof.pin());
    if (pin != nullptr && pin->dir != dir) builder.push(doc::op::update(proof.pin(), doc::PinUpdate::Dir{dir}));
  }
}

// The same rule as set_dirs, applied to the tag's hidden flag and taking plain pin ids.
void set_tag_visibility(const doc::Document& document, std::span<const doc::PinId> pins, bool hidden,
                        doc::CommitBuilder& builder) {
  for (const doc::PinId id : pins) {
    const doc::Pin* pin = document.pin(id);
    if (pin != nullptr && pin->tag_hidden != hidden) builder.push(doc::op::update(id, doc::PinUpdate::TagHidden{hidden}));
  }
}

// A block or route changes its role and a pin changes its port accent; the visit picks the record
// kind from the target's alternative.
void set_accent(const doc::Document& document, AccentTarget target, doc::Role role, doc::CommitBuilder& builder) {
  std::visit(doc::Overloaded{
                 [&](doc::BlockId id) {
                   const doc::Block* block = document.block(id);
                   if (block != nullptr && block->role != role) builder.push(doc::op::update(id, doc::BlockUpdate::Role{role}));
                 },
                 [&](doc::RouteId id) {
                   const doc::Route* route = document.route(id);
                   if (route != nullptr && route->role != role) builder.push(route_role(id, role));
                 },
                 [&](doc::PinId id) {
                   const doc::Pin* pin = document.pin(id);
                   if (pin != nullptr && pin->port_accent != role)
                     builder.push(doc::op::update(id, doc::PinUpdate::PortAccent{role}));
                 },
             },
             target);
}

namespace {

// The placement registers of `label` that differ from the request, offset
// first.
std::vector<doc::LabelUpdate> moved_registers(const doc::Label& label, std::optional<doc::LabelSide> side,
                                              doc::FracVal offset) {
  // E.g. a label at offset 0 on side Bottom asked for Top at offset 0 yields only a Side update;
  // with no side requested, the side is kept.
  std::vector<doc::LabelUpdate> updates;
  if (label.offset != offset) updates.emplace_back(doc::LabelUpdate::Offset{offset});
  if (side && *side != label.side) updates.emplace_back(doc::LabelUpdate::Side{*side});
  return updates;
}

}  // namespace

void place_label(const doc::Document& document, const LabelTarget& target, std::optional<doc::LabelSide> side,
                 doc::FracVal offset, doc::CommitBuilder& builder) {
  // An offset outside ±2^48 refuses the whole placement, for every kind of label.
  if (!in_extent(offset)) return;
  std::visit(doc::Overloaded{
                 [&](LabelTarget::BlockTitle t) {
                   const doc::Block* block = document.block(t.block);
                   if (block == nullptr) return;
                   // Each differing register becomes its own Title update, offset before side.
                   for (doc::LabelUpdate& u : moved_registers(block->title, side, offset))
                     builder.push(doc::op::update(t.block, doc::BlockUpdate::Title{std::move(u)}));
                 },
                 [&](LabelTarget::BlockTypeLabel t) {
                   const doc::Block* block = document.block(t.block);
                   if (block == nullptr) return;
                   for (doc::LabelUpdate& u : moved_registers(block->type_label, side, offset))
                     builder.push(doc::op::update(t.block, doc::BlockUpdate::TypeLabel{std::move(u)}));
                 },
                 [&](LabelTarget::AreaTitle t) {
                   const doc::Area* area = document.area(t.area);
                   if (area == nullptr) return;
                   for (doc::LabelUpdate& u : moved_registers(area->title, side, offset))
                     builder.push(doc::op::update(t.area, doc::AreaUpdate::Title{std::move(u)}));
                 },
             },
             target.which);
}

}  // namespace quernel::editor::edit
