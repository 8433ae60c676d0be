#include "editor/edit/subjects.h"

#include <cstdint>
#include <optional>
#include <unordered_set>

#include "doc/overloaded.h"

namespace quernel::editor::edit::describe {
namespace {

// The subject's kind and id in one number; none for an asset filing.
std::optional<std::uint64_t> subject_key(const doc::OpCodes& op) {
  const std::uint64_t kind = op.op.index();
  return std::visit(doc::Overloaded{
                        [&](const doc::OpCodes::Document&) -> std::optional<std::uint64_t> { return kind << 32; },
                        [](const doc::OpCodes::Asset&) -> std::optional<std::uint64_t> { return std::nullopt; },
                        [&](const auto& entity) -> std::optional<std::uint64_t> { return kind << 32 | entity.id.value; },
                    },
                    op.op);
}

}  // namespace

Subjects Subjects::of(std::span<const doc::OpCodes> ops) {
  Subjects subjects;
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(ops.size());
  for (const doc::OpCodes& op : ops) {
    const auto key = subject_key(op);
    if (!key) continue;
    if (subjects.first == nullptr) subjects.first = &op;
    else if (op.op.index() != subjects.first_kind()) subjects.one_kind = false;
    seen.insert(*key);
  }
  subjects.count = seen.size();
  return subjects;
}

}  // namespace quernel::editor::edit::describe
