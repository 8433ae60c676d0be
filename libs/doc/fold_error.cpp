/*
 * Renders a FoldError as text in two forms. display_text gives one sentence per fault for people
 * to read. debug_text gives the alternative's name from fault_names, indexed by the variant's
 * index, followed by its values in parentheses. The ids and the asset hash inside a fault are
 * formatted by their own display or debug texts, so both forms here follow however those types
 * print.
 */
#include "doc/fold_error.h"

#include <fmt/format.h>

#include "doc/asset.h"
#include "doc/overloaded.h"

namespace quernel::doc {
namespace {

// The order must match the alternatives of FoldError::Fault, because debug_text picks the name by
// fault.index(). The static_assert below checks only that the counts match, not the order.
constexpr std::string_view fault_names[] = {
    "InvalidBlockId",     "InvalidPinId",     "InvalidRouteId",    "InvalidRouteLabelId",    "InvalidTextId",
    "InvalidAreaId",      "InvalidImageId",   "InvalidBlockParent", "InvalidPinOwner",       "InvalidRouteOwner",
    "InvalidRouteFrom",   "InvalidRouteTo",   "InvalidRouteLabelOwner", "InvalidTextOwner",  "InvalidAreaOwner",
    "InvalidTop",         "InvalidImageOwner", "BlockCycle",        "AssetHashMismatch",     "AssetTooLarge",
};
// Adding a fault without a name, or a name without a fault, stops the build here.
static_assert(std::size(fault_names) == std::variant_size_v<FoldError::Fault>);

}  // namespace

// Every alternative has its own lambda and there is no generic fallback, so a new fault that has
// no sentence does not compile.
std::string display_text(const FoldError& error) {
  using E = FoldError;
  return std::visit(
      Overloaded{
          [](E::InvalidBlockId e) { return fmt::format("invalid block id {}", e.id); },
          [](E::InvalidPinId e) { return fmt::format("invalid pin id {}", e.id); },
          [](E::InvalidRouteId e) { return fmt::format("invalid route id {}", e.id); },
          [](E::InvalidRouteLabelId e) { return fmt::format("invalid route label id {}", e.id); },
          [](E::InvalidTextId e) { return fmt::format("invalid text id {}", e.id); },
          [](E::InvalidAreaId e) { return fmt::format("invalid area id {}", e.id); },
          [](E::InvalidImageId e) { return fmt::format("invalid image id {}", e.id); },
          [](E::InvalidBlockParent e) {
            return fmt::format("Block {} parent {} is not a block in the document", e.block, e.parent);
          },
          [](E::InvalidPinOwner e) {
            return fmt::format("Pin {} owner {} is not a block in the document", e.pin, e.owner);
          },
          [](E::InvalidRouteOwner e) {
            return fmt::format("Route {} owner {} is not a block in the document", e.route, e.owner);
          },
          [](E::InvalidRouteFrom e) {
            return fmt::format("Route {} from pin {} is not a pin in the document", e.route, e.pin);
          },
          [](E::InvalidRouteTo e) {
            return fmt::format("Route {} to pin {} is not a pin in the document", e.route, e.pin);
          },
          [](E::InvalidRouteLabelOwner e) {
            // A route label's owner is a route, not a block, so this sentence differs from the
            // other owner messages.
            return fmt::format("RouteLabel {} owner {} is not a route in the document", e.label, e.owner);
          },
          [](E::InvalidTextOwner e) {
            return fmt::format("Text {} owner {} is not a block in the document", e.text, e.owner);
          },
          [](E::InvalidAreaOwner e) {
            return fmt::format("Area {} owner {} is not a block in the document", e.area, e.owner);
          },
          [](E::InvalidTop e) { return fmt::format("top {} is not a block in the document", e.top); },
          [](E::InvalidImageOwner e) {
            return fmt::format("Image {} owner {} is not a block in the document", e.image, e.owner);
          },
          [](E::BlockCycle e) { return fmt::format("Block {} is in a cycle of parent links", e.block); },
          [](const E::AssetHashMismatch& e) {
            return fmt::format("the payload filed under asset {} does not hash to it", e.hash);
          },
          [](const E::AssetTooLarge& e) {
            // ASSET_SIZE_LIMIT is the limit that the fold's asset check compares against. The
            // tests expect it to read 4194304 here.
            return fmt::format("asset {} is {} bytes, over the {}-byte limit", e.hash, e.size, ASSET_SIZE_LIMIT);
          },
      },
      error.fault);
}

// Builds only the values part and wraps it as Name(values). For example, InvalidBlockParent{b1,
// b2} becomes "InvalidBlockParent(b1, b2)".
std::string debug_text(const FoldError& error) {
  using E = FoldError;
  // The non-template lambdas win over the generic one at the end, which therefore catches only the
  // seven id faults. Each of those has a single id member, so InvalidBlockId{b3} becomes
  // "InvalidBlockId(b3)".
  const std::string values = std::visit(
      Overloaded{
          [](E::InvalidBlockParent e) { return fmt::format("{}, {}", e.block, e.parent); },
          [](E::InvalidPinOwner e) { return fmt::format("{}, {}", e.pin, e.owner); },
          [](E::InvalidRouteOwner e) { return fmt::format("{}, {}", e.route, e.owner); },
          [](E::InvalidRouteFrom e) { return fmt::format("{}, {}", e.route, e.pin); },
          [](E::InvalidRouteTo e) { return fmt::format("{}, {}", e.route, e.pin); },
          [](E::InvalidRouteLabelOwner e) { return fmt::format("{}, {}", e.label, e.owner); },
          [](E::InvalidTextOwner e) { return fmt::format("{}, {}", e.text, e.owner); },
          [](E::InvalidAreaOwner e) { return fmt::format("{}, {}", e.area, e.owner); },
          [](E::InvalidImageOwner e) { return fmt::format("{}, {}", e.image, e.owner); },
          [](E::InvalidTop e) { return display_text(e.top); },
          [](E::BlockCycle e) { return display_text(e.block); },
          [](const E::AssetHashMismatch& e) { return debug_text(e.hash); },
          [](const E::AssetTooLarge& e) { return fmt::format("{}, {}", debug_text(e.hash), e.size); },
          [](const auto& invalid_id) { return display_text(invalid_id.id); },
      },
      error.fault);
  // The index is in range, because the static_assert ties the table's size to the variant's size.
  return fmt::format("{}({})", fault_names[error.fault.index()], values);
}

}  // namespace quernel::doc
