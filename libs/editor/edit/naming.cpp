/*
 * Turns renames and text edits into update or remove ops on a CommitBuilder, reading the document
 * only to find each target and compare against it. Every function refuses non-UTF-8 text first,
 * then returns with nothing pushed when the target is absent or its text already matches. Pin
 * names and type lines share one template, parameterised by the update type and the Pin field,
 * which pushes the text op before any widening op.
 */
#include "editor/edit/naming.h"

#include <string>

#include "doc/document.h"
#include "doc/op_codes.h"
#include "editor/edit/blank.h"
#include "editor/edit/extent.h"
#include "base/utf8.h"

namespace quernel::editor::edit {
namespace {

// The shared body of rename_pin and retype_pin: the text in `Patch`'s
// field, then the widen-only body width.
template <class Patch>
void rename_pin_text(const doc::Document& document, MaterialPin proof, doc::SharedText doc::Pin::*field,
                     std::string_view text, std::uint32_t width, doc::CommitBuilder& builder) {
  // Checked before anything else, so a bad string pushes neither the text nor the widening, even
  // when the width alone would have changed the body.
  if (!base::is_utf8(text)) return;
  const doc::Pin* pin = document.pin(proof.pin());
  if (pin == nullptr) return;
  // Text and width are tested apart: the same text with a wider width still widens, and new text
  // with a narrower width writes only the text.
  if (pin->*field != text) builder.push(doc::op::update(proof.pin(), Patch{std::string(text)}));
  if (width > pin->rect.size.w) {
    doc::GridRect widened = pin->rect;
    widened.size.w = width;
    // The file reader refuses a width beyond the extent.
    if (in_extent(widened)) builder.push(doc::op::update(proof.pin(), doc::PinUpdate::Rect{widened}));
  }
}

doc::LabelUpdate renamed(std::string_view name) { return doc::LabelUpdate::Name{std::string(name)}; }

}  // namespace

void rename_pin(const doc::Document& document, MaterialPin proof, std::string_view name, std::uint32_t width,
                doc::CommitBuilder& builder) {
  rename_pin_text<doc::PinUpdate::Name>(document, proof, &doc::Pin::name, name, width, builder);
}

void retype_pin(const doc::Document& document, MaterialPin proof, std::string_view type_name, std::uint32_t width,
                doc::CommitBuilder& builder) {
  rename_pin_text<doc::PinUpdate::TypeName>(document, proof, &doc::Pin::type_name, type_name, width, builder);
}

void set_tag(const doc::Document& document, MaterialPin proof, std::string_view tag, doc::CommitBuilder& builder) {
  if (!base::is_utf8(tag)) return;
  const doc::Pin* pin = document.pin(proof.pin());
  if (pin == nullptr || pin->tag == tag) return;
  builder.push(doc::op::update(proof.pin(), doc::PinUpdate::Tag{std::string(tag)}));
}

void rename_title(const doc::Document& document, TitleTarget target, std::string_view name,
                  doc::CommitBuilder& builder) {
  if (!base::is_utf8(name)) return;
  // The variant's alternative picks both the lookup and the update type; the else branch takes the
  // AreaId with std::get, which holds because the BlockId test already missed.
  if (const auto* block_id = std::get_if<doc::BlockId>(&target)) {
    const doc::Block* block = document.block(*block_id);
    if (block == nullptr || block->title.name == name) return;
    builder.push(doc::op::update(*block_id, doc::BlockUpdate::Title{renamed(name)}));
  } else {
    const doc::AreaId area_id = std::get<doc::AreaId>(target);
    const doc::Area* area = document.area(area_id);
    if (area == nullptr || area->title.name == name) return;
    builder.push(doc::op::update(area_id, doc::AreaUpdate::Title{renamed(name)}));
  }
}

void rename_type(const doc::Document& document, doc::BlockId block, std::string_view name,
                 doc::CommitBuilder& builder) {
  if (!base::is_utf8(name)) return;
  const doc::Block* record = document.block(block);
  if (record == nullptr || record->type_label.name == name) return;
  builder.push(doc::op::update(block, doc::BlockUpdate::TypeLabel{renamed(name)}));
}

void rename_route(const doc::Document& document, doc::RouteId route, std::string_view name,
                  doc::CommitBuilder& builder) {
  // Blankness is tested on the request only, so a wire whose stored name is blank can still be
  // given a real name.
  if (!base::is_utf8(name) || is_blank(name)) return;
  const doc::Route* record = document.route(route);
  if (record == nullptr || record->name == name) return;
  builder.push(doc::op::update(route, doc::RouteUpdate::Name{std::string(name)}));
}

void edit_text(const doc::Document& document, doc::TextId text, std::string_view content,
               doc::CommitBuilder& builder) {
  if (!base::is_utf8(content)) return;
  const doc::Text* record = document.text(text);
  if (record == nullptr) return;
  // The blank test comes before the equality test, so blank content removes the box even when it
  // matches what is stored.
  if (is_blank(content)) {
    builder.push(doc::op::remove(text));
    return;
  }
  if (record->text == content) return;
  builder.push(doc::op::update(text, doc::TextUpdate::Text{std::string(content)}));
}

void clear_wire_label(const doc::Document& document, doc::RouteLabelId label, doc::CommitBuilder& builder) {
  const doc::RouteLabel* record = document.route_label(label);
  if (record == nullptr) return;
  // The label is removed whether or not its owning route still exists; the route is looked up
  // afterwards only to clear its name.
  builder.push(doc::op::remove(label));
  const doc::Route* wire = document.route(record->owner);
  // Skipping an already empty name means clearing a wire's second label after its first pushes
  // only the removal.
  if (wire != nullptr && !wire->name.empty()) builder.push(doc::op::update(record->owner, doc::RouteUpdate::Name{""}));
}

}  // namespace quernel::editor::edit
