#pragma once
// The plain way to find the other scopes a gesture's pins are drawn in:
// each moved pin's anchor asked on its own, its block's shape built anew
// each time. The look that builds each block once is checked against it.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "doc/doc_index.h"
#include "doc/entity_ref.h"
#include "doc/op_codes.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/pin_scopes_beyond.h"
#include "geom/pos2.h"

namespace quernel::editor::testing {

inline std::optional<geom::Pos2> anchor_on_its_own(doc::DocView view, const BlockPath& scope, doc::PinId pin) {
  presentation::Presentation none;
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  const widget::Drawing drawing{{
      .document = view.doc, .index = view.index, .scopes = scope, .presentation = none, .gesture = idle}};
  return drawing.anchor(pin);
}

inline std::vector<widget::routing::ScopeBeyond> scopes_beyond_pin_by_pin(doc::DocView base, doc::DocView read,
                                                                         const BlockPath& scopes,
                                                                         std::span<const doc::OpCodes> ops) {
  const doc::BlockId here = scopes.last().value_or(doc::ROOT);
  std::vector<widget::routing::ScopeBeyond> out;
  std::vector<doc::BlockId> keys;  // each entry's scope, beside `out`
  // Each pin judged, with the entries whose scope it moves in.
  std::unordered_map<doc::PinId, std::vector<std::size_t>> judged;
  for (const doc::OpCodes& op : ops) {
    const doc::EntityRef target = op.target();
    const auto* id = std::get_if<doc::PinId>(&target.target);
    if (id == nullptr) continue;
    auto at = judged.find(*id);
    if (at == judged.end()) {
      const doc::Pin* before = base.doc.pin(*id);
      const doc::Pin* after = read.doc.pin(*id);
      if (before == nullptr || after == nullptr || before->owner != after->owner ||
          (before->slot == after->slot && before->flip_lr == after->flip_lr && before->rect == after->rect))
        continue;
      at = judged.try_emplace(*id).first;
      if (const doc::Block* block = read.doc.block(after->owner)) {
        for (const doc::BlockId scope : {after->owner, block->parent}) {
          if (scope == here) continue;
          const BlockPath path = scope == doc::ROOT ? BlockPath() : BlockPath({scope});
          if (anchor_on_its_own(base, path, *id) == anchor_on_its_own(read, path, *id)) continue;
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

}  // namespace quernel::editor::testing
