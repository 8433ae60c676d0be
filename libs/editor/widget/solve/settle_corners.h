#pragma once
// Settling a document's wire corners: every wire's solved corners written
// into the document, pass after pass, until solving again changes nothing.
// A settled document is a fixed point of the wire solve, so the first
// gesture after loading it rewrites no wire it did not disturb.

#include <expected>
#include <optional>
#include <string_view>

#include "doc/commit.h"
#include "doc/document.h"
#include "doc/fold_error.h"

namespace quernel::editor::widget {

// The label of a pass's commit.
inline constexpr std::string_view SETTLED_LABEL = "Settled every wire's corners";
// At most this many passes are folded.
inline constexpr int SETTLING_PASSES = 8;

// One pass: the document's wires laid from their stored corners, then every
// wire of every scope that owns one solved once (scopes by ascending block,
// the root first), as one commit of the corners that change. None when no
// corner would change; the document itself is not touched.
std::optional<doc::Commit> settling_pass(const doc::Document& document);

// Folds passes until one has nothing to write, at most `SETTLING_PASSES`
// of them; a document settled already comes back as the same value
// (revision and stamp). Running out of passes is not reported: the last
// document comes back as it stands, and a caller that must know it settled
// asks `settling_pass` of it, which answers none at a fixed point. The fold
// error of a pass that does not fold, with no partly settled document.
[[nodiscard]] std::expected<doc::Document, doc::FoldError> settle_corners(doc::Document document);

}  // namespace quernel::editor::widget
