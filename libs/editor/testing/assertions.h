#pragma once
// gtest assertions over folds, with the fold's own message on failure.

#include <expected>
#include <vector>

#include <gtest/gtest.h>

#include "doc/fold_error.h"
#include "doc/op_codes.h"

namespace quernel::editor::testing {

// Success when the edit's op-codes folded.
inline ::testing::AssertionResult folded(const std::expected<std::vector<doc::OpCodes>, doc::FoldError>& result) {
  if (result) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the commit does not fold: " << doc::display_text(result.error());
}

inline ::testing::AssertionResult folded(const std::expected<void, doc::FoldError>& result) {
  if (result) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the commit does not fold: " << doc::display_text(result.error());
}

}  // namespace quernel::editor::testing
