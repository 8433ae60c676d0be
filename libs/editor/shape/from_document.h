#pragma once
// Shapes borrowed from a document through its read view.

#include <optional>

#include "doc/doc_index.h"
#include "doc/id.h"
#include "editor/presentation/text_extents.h"
#include "editor/shape/area.h"
#include "editor/shape/block.h"
#include "editor/shape/image.h"
#include "editor/shape/port.h"
#include "editor/shape/text_box.h"

namespace quernel::editor::shape {

// A child block with its pins in ascending id order; nothing when the
// document does not hold the block.
std::optional<BlockShape> block_shape(const doc::DocView& view, doc::BlockId id);
// The same for a block record the caller has already looked up.
BlockShape block_shape(const doc::DocView& view, doc::BlockId id, const doc::Block& record);
// Whether a block's own scope holds a block the document holds: the
// double frame of `BlockShape::has_child_block`.
bool holds_child_block(const doc::DocView& view, const doc::BlockIndex& scope);

std::optional<PortShape> port_shape(const doc::DocView& view, doc::PinId id);

// A text box with its cached extent, while the cache holds one for its text
// and width.
std::optional<TextShape> text_shape(const doc::DocView& view, doc::TextId id,
                                    const presentation::TextExtents& extents);

std::optional<AreaShape> area_shape(const doc::DocView& view, doc::AreaId id);

// An image at its rectangle, with its asset when the document files one.
std::optional<Artwork> image_artwork(const doc::DocView& view, doc::ImageId id);

// A block's icon; nothing for a block without one.
std::optional<Artwork> icon_artwork(const doc::DocView& view, doc::BlockId id);
// The same from the block's record, already read (a pass over many blocks
// looks each one up once).
std::optional<Artwork> icon_artwork(const doc::DocView& view, const doc::Block& block);

}  // namespace quernel::editor::shape
