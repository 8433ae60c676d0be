#include "editor/edit/subjects.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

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

// A set of keys with open addressing, sized once for every key a commit may
// hold: no allocation per key, so a whole-sheet commit is counted quickly.
class KeySet {
 public:
  explicit KeySet(std::size_t most) : slots_(std::bit_ceil(2 * most + 2), EMPTY), mask_(slots_.size() - 1) {}

  void insert(std::uint64_t key) {
    // Fibonacci hashing spreads consecutive ids over the table.
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask_;
    while (slots_[at] != EMPTY) {
      if (slots_[at] == key) return;
      at = (at + 1) & mask_;
    }
    slots_[at] = key;
    ++size_;
  }
  std::size_t size() const { return size_; }

 private:
  // No subject key has all bits set: kinds stand below 8.
  static constexpr std::uint64_t EMPTY = ~std::uint64_t{0};
  std::vector<std::uint64_t> slots_;
  std::size_t mask_;
  std::size_t size_ = 0;
};

}  // namespace

Subjects Subjects::of(std::span<const doc::OpCodes> ops) {
  Subjects subjects;
  KeySet seen(ops.size());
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
