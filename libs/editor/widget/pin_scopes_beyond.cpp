#include "editor/widget/pin_scopes_beyond.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>

#include "doc/entity_ref.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/drawing.h"
#include "geom/pos2.h"

namespace quernel::editor::widget::routing {
namespace {

BlockPath path_of(doc::BlockId scope) { return scope == doc::ROOT ? BlockPath() : BlockPath({scope}); }

// Where a wire attaches to the pin in the scope, as the view reads.
std::optional<geom::Pos2> anchor_in(doc::DocView view, const BlockPath& scope, doc::PinId pin) {
  presentation::Presentation none;
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  const Drawing drawing{
      .document = view.doc, .index = view.index, .scopes = scope, .presentation = none, .gesture = idle};
  return drawing.anchor(pin);
}

}  // namespace

std::vector<ScopeBeyond> scopes_beyond(doc::DocView base, doc::DocView read, const BlockPath& scopes,
                                       std::span<const doc::OpCodes> ops) {
  const doc::BlockId here = scopes.last().value_or(doc::ROOT);
  std::vector<ScopeBeyond> out;
  std::vector<doc::BlockId> keys;  // each entry's scope, beside `out`
  // Each pin the op-codes name, with the entries whose scope it moves in.
  std::unordered_map<doc::PinId, std::vector<std::size_t>> judged;
  for (const doc::OpCodes& op : ops) {
    const doc::EntityRef target = op.target();
    const auto* id = std::get_if<doc::PinId>(&target.target);
    if (id == nullptr) continue;
    auto at = judged.find(*id);
    if (at == judged.end()) {
      const doc::Pin* before = base.doc.pin(*id);
      const doc::Pin* after = read.doc.pin(*id);
      // A pin made or deleted by the gesture moves no wire that stood
      // before it, and one that keeps its place and body moves none: the
      // scopes are judged only for pins that may have moved.
      if (before == nullptr || after == nullptr || before->owner != after->owner ||
          (before->slot == after->slot && before->flip_lr == after->flip_lr && before->rect == after->rect))
        continue;
      at = judged.try_emplace(*id).first;
      // A root port is drawn at the root alone.
      if (const doc::Block* block = read.doc.block(after->owner)) {
        for (const doc::BlockId scope : {after->owner, block->parent}) {
          if (scope == here) continue;
          const BlockPath path = path_of(scope);
          if (anchor_in(base, path, *id) == anchor_in(read, path, *id)) continue;
          const auto known = std::ranges::find(keys, scope);
          const auto entry = static_cast<std::size_t>(known - keys.begin());
          if (known == keys.end()) {
            keys.push_back(scope);
            out.push_back({path, {}});
          }
          at->second.push_back(entry);
        }
      }
    }
    for (const std::size_t entry : at->second) out[entry].ops.push_back(op);
  }
  return out;
}

}  // namespace quernel::editor::widget::routing
