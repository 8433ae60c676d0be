#pragma once
// The lays a session keeps of documents it has left: when a refresh lays
// again much of the wires (the first commit on a sheet opened without
// stored corners, a jump through the history), what was laid before is
// kept, so that an undo or redo back to that document takes it up whole,
// and one to a document near it lays again only what differs from it.
// Each kept lay is what a refresh would lay for its document: taking one
// up draws what a new session over the document draws.

#include <cstddef>

#include "doc/document.h"
#include "editor/presentation/presentation.h"

namespace quernel::editor::widget {

// How many wires a refresh lays again, at least, for the lay it leaves to
// be kept.
inline constexpr std::size_t KEEP_WHEN_RELAYING = 128;

// Keeps a copy of the current lay, that of `laid`, before a refresh lays
// `relaid` of its wires again, when they are many (the oldest kept lay
// dropped past `kept_most`).
void keep_before_relaying(presentation::Presentation& presentation, const doc::Document& laid, std::size_t relaid);

// Where a lay was kept for the document: makes it current (the current
// lay kept in its place) and answers true. Otherwise, where the current
// lay is far from the document and a kept one nearer, makes that one
// current in the same way, for the refresh to lay again only what differs
// from it, and answers false.
bool take_kept_lay(presentation::Presentation& presentation, const doc::Document& document);

}  // namespace quernel::editor::widget
