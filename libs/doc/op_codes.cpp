/*
 * Describes op-codes as text: target names what an op-code touches, narrate pairs that with a
 * lowercase verb, and debug_text spells the whole op-code as Name(payload) for debugging.
 */
#include "doc/op_codes.h"

#include <fmt/format.h>

#include "base/debug_text.h"
#include "doc/overloaded.h"

namespace quernel::doc {
namespace {

template <class E, class U>
std::string debug_text(const Crud<E, U>& crud) {
  // Create shows the shared record it points to, Update shows the patch, and Delete shows nothing
  // more.
  return std::visit(Overloaded{
                        [](const typename Crud<E, U>::Create& c) { return fmt::format("Create({})", debug_text(*c.record)); },
                        [](const typename Crud<E, U>::Update& u) { return fmt::format("Update({})", debug_text(u.patch)); },
                        [](const typename Crud<E, U>::Delete&) { return std::string("Delete"); },
                    },
                    crud.action);
}

template <class E, class U>
std::string_view verb(const Crud<E, U>& crud) {
  // This array is indexed by the action's variant index, so the order create, update, delete must
  // match the order of Crud's alternatives.
  constexpr std::string_view verbs[] = {"create", "update", "delete"};
  return verbs[crud.action.index()];
}

// The variant names of OpCodes, in order.
constexpr std::string_view op_names[] = {"Document", "Block", "Pin",   "Route", "RouteLabel",
                                         "Text",     "Area",  "Image", "Asset"};

}  // namespace

EntityRef OpCodes::target() const {
  // The document op has no entity and gives an empty ref, an asset is named by its hash, and each
  // entity op is named by its id.
  return std::visit(Overloaded{
                        [](const Document&) { return EntityRef{}; },
                        [](const Asset& a) { return EntityRef{a.hash}; },
                        [](const auto& entity) { return EntityRef{entity.id}; },
                    },
                    op);
}

std::string OpCodes::narrate() const {
  // The document op can only update and an asset op can only file, so their verbs are fixed;
  // entity ops take the verb of their Crud action.
  const std::string_view action = std::visit(Overloaded{
                                                 [](const Document&) { return std::string_view("update"); },
                                                 [](const Asset&) { return std::string_view("create"); },
                                                 [](const auto& entity) { return verb(entity.crud); },
                                             },
                                             op);
  return fmt::format("{} {}", target(), action);
}

std::string debug_text(const TitleBlockUpdate& update) {
  return std::visit(Overloaded{
                        [](const TitleBlockUpdate::Name& n) { return fmt::format("Name({})", base::debug_quote(n.value)); },
                        [](const TitleBlockUpdate::Top& t) { return fmt::format("Top({})", t.value); },
                    },
                    update.change);
}

std::string debug_text(const OpCodes& op) {
  // op_names is indexed by the variant index, so its order must follow the alternatives of
  // OpCodes::Op.
  const std::string_view name = op_names[op.op.index()];
  const std::string payload =
      std::visit(Overloaded{
                     [](const OpCodes::Document& d) { return debug_text(d.update); },
                     [](const OpCodes::Asset& a) { return fmt::format("{}, {}", debug_text(a.hash), debug_text(a.asset)); },
                     [](const auto& entity) { return fmt::format("{}, {}", entity.id, debug_text(entity.crud)); },
                 },
                 op.op);
  return fmt::format("{}({})", name, payload);
}

}  // namespace quernel::doc
