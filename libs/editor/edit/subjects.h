#pragma once
// What a commit's op-codes are about: the distinct entities they touch
// (every title-block change is one subject, the document; asset filings are
// none), counted through a hash set so that a commit of any size is read in
// one pass.

#include <cstddef>
#include <span>

#include "doc/op_codes.h"

namespace quernel::editor::edit::describe {

// A subject's kind is the index of its op-code's alternative: document,
// block, pin, route, route label, text, area, image.
using SubjectKind = std::size_t;

struct Subjects {
  // The number of distinct subjects.
  std::size_t count = 0;
  // The first op-code of the first subject; null when there is none.
  const doc::OpCodes* first = nullptr;
  // Whether every subject has the first subject's kind.
  bool one_kind = true;

  static Subjects of(std::span<const doc::OpCodes> ops);

  SubjectKind first_kind() const { return first->op.index(); }
};

}  // namespace quernel::editor::edit::describe
