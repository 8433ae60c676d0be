/*
 * Words a commit's history label from its op-codes and the document as it stood before them.
 * Label::describing counts the subjects of the op-codes. With none it names the drawing, with
 * several it gives a count and a plural, and with one it tries rename_of and rename_phrase before
 * falling back to generic_phrase. Each quoted name passes through trimmed and name_excerpt, so a
 * blank name reads as untitled and a long one as its excerpt. The sentence is then capitalized at
 * its first character; Verbatim labels skip every step.
 */
#include "editor/edit/describe.h"

#include <array>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/overloaded.h"
#include "editor/edit/excerpt.h"
#include "editor/edit/subjects.h"
#include "editor/edit/upper_case.h"
#include "base/debug_text.h"
#include "base/utf8.h"
#include "paint/unicode.h"

namespace quernel::editor::edit::describe {
namespace {

// Typographic quotes around every quoted name.
constexpr std::string_view OPEN = "\u201C";
constexpr std::string_view CLOSE = "\u201D";

// The plural word of each subject kind, by op-code alternative.
constexpr std::array<std::string_view, 8> PLURALS = {"", "blocks", "pins", "routes", "route labels", "text boxes",
                                                     "areas", "images"};

// Adds the quotes without trimming or clipping; every caller here passes an excerpt already.
std::string quoted(std::string_view text) { return fmt::format("{}{}{}", OPEN, text, CLOSE); }

// The name trimmed, as a view into it; none when nothing is left. A name
// may be megabytes long: a label copies only its excerpt.
std::optional<std::string_view> trimmed(std::optional<std::string_view> name) {
  if (!name) return std::nullopt;
  // The view points into the caller's string, which must outlive it. An absent name and an
  // all-white-space name both give none.
  const std::string_view kept = paint::trim_white_space(*name);
  if (kept.empty()) return std::nullopt;
  return kept;
}

// A subject's phrase, and the verb "Name" in place of the caller's when a
// rename gives a name to something that had none.
struct Phrase {
  std::string text;
  // Set only by rename_phrase when the old name is absent or blank; describing then swaps the
  // caller's "Rename" for NAME, as in "Name block “Mixer”".
  bool names = false;
};

// A rename-shaped op-code: the kind word, the name it writes and the
// stored value it replaces (none when the record is absent).
struct Rename {
  std::string_view kind;
  std::string_view new_name;
  // Absent when the document lacks the record. rename_phrase reads that like a blank name, giving
  // "Name pin tag “x”" for a pin id the document does not hold.
  std::optional<std::string_view> old_name;
};

// The name a label patch writes, if it is a rename.
const std::string* label_name(const doc::LabelUpdate& patch) {
  // Null when the patch changes something other than the name, such as the label's side, so a
  // placement change never reads as a rename.
  const auto* name = std::get_if<doc::LabelUpdate::Name>(&patch.change);
  return name ? &name->value : nullptr;
}

template <class Record, class Field>
std::optional<std::string_view> field_of(const Record* record, Field field) {
  // An absent record gives none rather than an empty view; otherwise the view refers to the field
  // inside the document's own record.
  if (record == nullptr) return std::nullopt;
  return std::string_view(field(*record));
}

// Recognises only updates that write a name: the title block's name, a block's title or type
// label, a pin's name, type name or tag, a route's name and an area's title. Creates, removes,
// other patches and the remaining kinds give none. The old name is read from the document, which
// still holds each record as it was before the op-codes.
std::optional<Rename> rename_of(const doc::Document& document, const doc::OpCodes& op) {
  using R = std::optional<Rename>;
  return std::visit(
      doc::Overloaded{
          [&](const doc::OpCodes::Document& d) -> R {
            const auto* name = std::get_if<doc::TitleBlockUpdate::Name>(&d.update.change);
            if (name == nullptr) return std::nullopt;
            return Rename{"diagram", name->value, document.content().title_block.name};
          },
          [&](const doc::OpCodes::Block& b) -> R {
            const auto* update = std::get_if<doc::OpCodes::Block::Crud::Update>(&b.crud.action);
            if (update == nullptr) return std::nullopt;
            // Null for an id the document lacks; field_of then yields none, and the phrase becomes
            // a first naming.
            const doc::Block* block = document.block(b.id);
            if (const auto* title = std::get_if<doc::BlockUpdate::Title>(&update->patch.change)) {
              if (const std::string* name = label_name(title->value))
                return Rename{"block", *name, field_of(block, [](const doc::Block& r) -> auto& { return r.title.name; })};
            }
            if (const auto* type = std::get_if<doc::BlockUpdate::TypeLabel>(&update->patch.change)) {
              if (const std::string* name = label_name(type->value))
                return Rename{"block type", *name,
                              field_of(block, [](const doc::Block& r) -> auto& { return r.type_label.name; })};
            }
            return std::nullopt;
          },
          [&](const doc::OpCodes::Pin& p) -> R {
            const auto* update = std::get_if<doc::OpCodes::Pin::Crud::Update>(&p.crud.action);
            if (update == nullptr) return std::nullopt;
            const doc::Pin* pin = document.pin(p.id);
            // Only Name, TypeName and Tag are renames; any other pin patch, such as Slot or Dir,
            // leads to the generic phrase.
            return std::visit(
                doc::Overloaded{
                    [&](const doc::PinUpdate::Name& n) -> R {
                      return Rename{"pin", n.value, field_of(pin, [](const doc::Pin& r) -> auto& { return r.name; })};
                    },
                    [&](const doc::PinUpdate::TypeName& n) -> R {
                      return Rename{"pin type", n.value,
                                    field_of(pin, [](const doc::Pin& r) -> auto& { return r.type_name; })};
                    },
                    [&](const doc::PinUpdate::Tag& n) -> R {
                      return Rename{"pin tag", n.value, field_of(pin, [](const doc::Pin& r) -> auto& { return r.tag; })};
                    },
                    [](const auto&) -> R { return std::nullopt; },
                },
                update->patch.change);
          },
          [&](const doc::OpCodes::Route& r) -> R {
            const auto* update = std::get_if<doc::OpCodes::Route::Crud::Update>(&r.crud.action);
            if (update == nullptr) return std::nullopt;
            const auto* name = std::get_if<doc::RouteUpdate::Name>(&update->patch.change);
            if (name == nullptr) return std::nullopt;
            return Rename{"route", name->value,
                          field_of(document.route(r.id), [](const doc::Route& rec) -> auto& { return rec.name; })};
          },
          [&](const doc::OpCodes::Area& a) -> R {
            const auto* update = std::get_if<doc::OpCodes::Area::Crud::Update>(&a.crud.action);
            if (update == nullptr) return std::nullopt;
            const auto* title = std::get_if<doc::AreaUpdate::Title>(&update->patch.change);
            // A title patch that only moves the label leaves name null, as for blocks.
            const std::string* name = title ? label_name(title->value) : nullptr;
            if (name == nullptr) return std::nullopt;
            return Rename{"area", *name,
                          field_of(document.area(a.id), [](const doc::Area& rec) -> auto& { return rec.title.name; })};
          },
          [](const auto&) -> R { return std::nullopt; },
      },
      op.op);
}

// The rename phrase, or none when the new name is blank (the generic phrase
// serves then).
std::optional<Phrase> rename_phrase(const Rename& rename) {
  // Example: " clock\n" over "clk" reads "route “clk” to “clock”". A new name of " " or "" gives
  // none, and the generic phrase "Rename block “Filter”" follows.
  const std::string_view new_name = paint::trim_white_space(rename.new_name);
  if (new_name.empty()) return std::nullopt;
  if (!trimmed(rename.old_name)) return Phrase{called(rename.kind, new_name), true};
  // called trims and clips the old name itself; the new name is already trimmed, so only its
  // excerpt is taken.
  return Phrase{fmt::format("{} to {}", called(rename.kind, rename.old_name), quoted(name_excerpt(new_name))), false};
}

// The record a subject's phrase names: the one its first op-code creates,
// else the document's.
template <doc::EntityKind K>
const doc::record_t<K>* named_record(const doc::Document& document, const doc::EntityOp<K>& op) {
  // A created record is not yet in the document the label reads, so its name comes from the
  // op-code's own record.
  if (const auto* create = std::get_if<typename doc::EntityOp<K>::Crud::Create>(&op.crud.action))
    return create->record.get();
  // May be null for an absent id, which then reads as untitled.
  return document.get(op.id);
}

// The kind word and current name of the first op-code's subject, for every kind, including those
// rename_of passes over.
std::string generic_phrase(const doc::Document& document, const doc::OpCodes& first) {
  return std::visit(
      doc::Overloaded{
          [](const doc::OpCodes::Document&) -> std::string { return "the diagram"; },
          [&](const doc::OpCodes::Block& op) {
            return called("block", field_of(named_record(document, op), [](const doc::Block& r) -> auto& {
                            return r.title.name;
                          }));
          },
          [&](const doc::OpCodes::Pin& op) {
            return called("pin", field_of(named_record(document, op), [](const doc::Pin& r) -> auto& { return r.name; }));
          },
          [&](const doc::OpCodes::Area& op) {
            return called("area", field_of(named_record(document, op), [](const doc::Area& r) -> auto& {
                            return r.title.name;
                          }));
          },
          [&](const doc::OpCodes::Text& op) {
            if (const auto* update = std::get_if<doc::OpCodes::Text::Crud::Update>(&op.crud.action)) {
              // An edit of a text's content quotes the new content, joined and clipped by excerpt.
              // Content that is all white space clips to empty and reads as plain "text".
              if (const auto* text = std::get_if<doc::TextUpdate::Text>(&update->patch.change)) {
                const std::string clipped = excerpt(text->value);
                return clipped.empty() ? std::string("text") : fmt::format("text to {}", quoted(clipped));
              }
            }
            return called("text", field_of(named_record(document, op), [](const doc::Text& r) -> auto& { return r.text; }));
          },
          [&](const doc::OpCodes::Route& op) {
            if (const auto* create = std::get_if<doc::OpCodes::Route::Crud::Create>(&op.crud.action))
              return fmt::format("route {}", between(document, create->record->from, create->record->to));
            const doc::Route* route = document.route(op.id);
            // An absent route has no ends to read, so the phrase stops at "untitled route".
            if (route == nullptr) return called("route", std::nullopt);
            return fmt::format("{} {}", called("route", route->name), between(document, route->from, route->to));
          },
          [](const doc::OpCodes::Image&) -> std::string { return "image"; },
          [](const doc::OpCodes::RouteLabel&) -> std::string { return "route label"; },
          // Asset filings are never subjects.
          [](const doc::OpCodes::Asset&) -> std::string { return "the drawing"; },
      },
      first.op);
}

Phrase single_phrase(const doc::Document& document, const doc::OpCodes& first) {
  if (const auto rename = rename_of(document, first))
    if (auto phrase = rename_phrase(*rename)) return *std::move(phrase);
  return Phrase{generic_phrase(document, first), false};
}

Phrase subject_phrase(const doc::Document& document, std::span<const doc::OpCodes> ops) {
  // With one subject only its first op-code is worded, so a move followed by a retitle reads "Edit
  // block “Filter”".
  const Subjects subjects = Subjects::of(ops);
  if (subjects.count == 0) return Phrase{"the drawing", false};
  if (subjects.count == 1) return single_phrase(document, *subjects.first);
  const std::string_view plural = subjects.one_kind ? PLURALS[subjects.first_kind()] : "shapes";
  return Phrase{fmt::format("{} {}", subjects.count, plural), false};
}

// Names and texts come from documents and hosts; a label stays UTF-8 even
// when one of them is not.
std::string as_utf8(std::string text) {
  if (!base::validate_utf8(text)) return text;
  return paint::utf8_lossy({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace

std::string Label::describing(const doc::DocView& view, std::span<const doc::OpCodes> ops) const {
  // Returned untouched: neither capitalized nor passed through as_utf8.
  if (const auto* verbatim = std::get_if<Verbatim>(&value)) return verbatim->text;
  const Phrase phrase = subject_phrase(view.doc, ops);
  // Past the Verbatim return, the value can only be Automatic.
  const std::string_view verb = phrase.names ? NAME : std::get<Automatic>(value).verb;
  // Example: the verb "delete" with two created blocks gives "Delete 2 blocks", and the verb "ß"
  // gives "SS block …".
  return as_utf8(capitalized(fmt::format("{} {}", verb, phrase.text)));
}

std::string debug_text(const Label& label) {
  return std::visit(doc::Overloaded{
                        [](const Label::Verbatim& v) { return fmt::format("Verbatim({})", base::debug_quote(v.text)); },
                        [](const Label::Automatic& a) { return fmt::format("Automatic({})", base::debug_quote(a.verb)); },
                    },
                    label.value);
}

std::string called(std::string_view kind, std::optional<std::string_view> name) {
  if (const auto kept = trimmed(name)) return fmt::format("{} {}", kind, quoted(name_excerpt(*kept)));
  // An absent or blank name reads as, for example, "untitled pin type".
  return fmt::format("untitled {}", kind);
}

namespace {

// "Filter:out": the owner block's title and the pin's name.
std::string end_text(const doc::Document& document, doc::PinId id) {
  const doc::Pin* pin = document.pin(id);
  // A zero owner marks a pin with no owner block, and an owner id the document lacks also gives
  // null; both read "untitled block".
  const doc::Block* owner = pin == nullptr || pin->owner.is_zero() ? nullptr : document.block(pin->owner);
  const auto block_name = trimmed(owner ? std::optional<std::string_view>(owner->title.name) : std::nullopt);
  const auto pin_name = trimmed(pin ? std::optional<std::string_view>(pin->name) : std::nullopt);
  // The ends are bare text, not quoted, so a long name shows as its unquoted excerpt.
  return fmt::format("{}:{}", block_name ? name_excerpt(*block_name) : "untitled block",
                     pin_name ? name_excerpt(*pin_name) : "untitled pin");
}

}  // namespace

std::string between(const doc::Document& document, doc::PinId from, doc::PinId to) {
  return fmt::format("from {} to {}", end_text(document, from), end_text(document, to));
}

std::optional<std::string> nonblank(std::optional<std::string_view> text) {
  // Copies only the trimmed part: a no-break space and an em space around "x y" are dropped.
  if (const auto kept = trimmed(text)) return std::string(*kept);
  return std::nullopt;
}

}  // namespace quernel::editor::edit::describe
