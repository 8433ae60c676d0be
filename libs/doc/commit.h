#pragma once
// Commits: a labelled list of op-codes applied as one unit, and the builder
// that edits push onto.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/op_codes.h"

namespace quernel::doc {

struct Commit {
  std::string label{};
  std::vector<OpCodes> ops{};

  friend bool operator==(const Commit&, const Commit&) = default;

  // The same op-codes under a new label.
  Commit relabelled(std::string new_label) && {
    label = std::move(new_label);
    return std::move(*this);
  }
};

// Made by its holder with a label and no op-codes.
struct CommitBuilder {
  std::string label{};
  std::vector<OpCodes> ops{};

  // Appends the op-code as it is: no check, merge or reordering here.
  void push(OpCodes op) { ops.push_back(std::move(op)); }

  // The commit of every op-code pushed, in push order; none when nothing was
  // pushed (the label is dropped).
  std::optional<Commit> seal() && {
    if (ops.empty()) return std::nullopt;
    return Commit{std::move(label), std::move(ops)};
  }
};

std::string debug_text(const Commit& commit);

}  // namespace quernel::doc
