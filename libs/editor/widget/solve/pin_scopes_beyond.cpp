#include "editor/widget/solve/pin_scopes_beyond.h"

#include <cstddef>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "doc/entity_ref.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/view/scope_view.h"
#include "geom/pos2.h"

namespace quernel::editor::widget::routing {
namespace {

BlockPath path_of(doc::BlockId scope) { return scope == doc::ROOT ? BlockPath() : BlockPath({scope}); }

// Where wires attach to the pins in the scope, as the view reads.
std::vector<std::optional<geom::Pos2>> anchors_in(doc::DocView view, doc::BlockId scope,
                                                  std::span<const doc::PinId> pins) {
  presentation::Presentation none;
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  const BlockPath path = path_of(scope);
  const ScopeView drawing{.document = view.doc, .index = view.index, .scopes = path, .presentation = none, .gesture = idle};
  return drawing.anchors(pins);
}

// A pin the op-codes name that may have moved: the scopes besides the
// gesture's own it is drawn in (its block's interior, then the scope
// holding the block), and whether its anchor differs there.
struct Judged {
  doc::PinId pin;
  std::size_t scopes = 0;
  doc::BlockId in[2]{};
  bool moved[2]{};
};

}  // namespace

std::vector<ScopeBeyond> scopes_beyond(doc::DocView base, doc::DocView read, const BlockPath& scopes,
                                       std::span<const doc::OpCodes> ops) {
  const doc::BlockId here = scopes.last().value_or(doc::ROOT);
  // Each pin the op-codes name, once, with its place in `judged`; none for
  // a pin that cannot have moved.
  std::unordered_map<doc::PinId, std::optional<std::size_t>> named;
  std::vector<Judged> judged;
  for (const doc::OpCodes& op : ops) {
    const doc::EntityRef target = op.target();
    const auto* id = std::get_if<doc::PinId>(&target.target);
    if (id == nullptr) continue;
    const auto [at, fresh] = named.try_emplace(*id);
    if (!fresh) continue;
    const doc::Pin* before = base.doc.pin(*id);
    const doc::Pin* after = read.doc.pin(*id);
    // A pin made or deleted by the gesture moves no wire that stood before
    // it, and one that keeps its place and body moves none: the scopes are
    // judged only for pins that may have moved.
    if (before == nullptr || after == nullptr || before->owner != after->owner ||
        (before->slot == after->slot && before->flip_lr == after->flip_lr && before->rect == after->rect))
      continue;
    at->second = judged.size();
    Judged& pin = judged.emplace_back(Judged{*id});
    // A root port is drawn at the root alone.
    if (const doc::Block* block = read.doc.block(after->owner))
      for (const doc::BlockId scope : {after->owner, block->parent})
        if (scope != here) pin.in[pin.scopes++] = scope;
  }

  // Every anchor asked scope by scope, so that each block's shape is built
  // once for all its moved pins, in each document.
  struct Asked {
    std::vector<doc::PinId> pins;
    std::vector<std::pair<std::size_t, std::size_t>> where;  // into `judged`, and which of its scopes
  };
  std::unordered_map<doc::BlockId, Asked> asked;
  for (std::size_t j = 0; j < judged.size(); ++j)
    for (std::size_t k = 0; k < judged[j].scopes; ++k) {
      Asked& scope = asked[judged[j].in[k]];
      scope.pins.push_back(judged[j].pin);
      scope.where.emplace_back(j, k);
    }
  for (const auto& [scope, pins] : asked) {
    const auto was = anchors_in(base, scope, pins.pins);
    const auto is = anchors_in(read, scope, pins.pins);
    for (std::size_t i = 0; i < pins.pins.size(); ++i)
      judged[pins.where[i].first].moved[pins.where[i].second] = was[i] != is[i];
  }

  std::vector<ScopeBeyond> out;
  std::unordered_map<doc::BlockId, std::size_t> entries;  // each scope's place in `out`
  // Each judged pin's entries in `out`, filled when the op-codes first name it.
  std::vector<std::vector<std::size_t>> moves(judged.size());
  std::vector<bool> placed(judged.size());
  for (const doc::OpCodes& op : ops) {
    const doc::EntityRef target = op.target();
    const auto* id = std::get_if<doc::PinId>(&target.target);
    if (id == nullptr) continue;
    const std::optional<std::size_t> j = named.at(*id);
    if (!j) continue;
    if (!placed[*j]) {
      placed[*j] = true;
      for (std::size_t k = 0; k < judged[*j].scopes; ++k) {
        if (!judged[*j].moved[k]) continue;
        const auto [entry, fresh] = entries.try_emplace(judged[*j].in[k], out.size());
        if (fresh) out.push_back({path_of(judged[*j].in[k]), {}});
        moves[*j].push_back(entry->second);
      }
    }
    for (const std::size_t entry : moves[*j]) out[entry].ops.push_back(op);
  }
  return out;
}

}  // namespace quernel::editor::widget::routing
