#pragma once
// Op-codes for the commonest block changes of sample scenes.

#include <cstdint>
#include <string>

#include "doc/op_codes.h"

namespace quernel::store::fixture {

// Creates block `id` titled `title`: four cells square at the origin, every
// other field at its default.
doc::OpCodes block_create(uint32_t id, std::string title);

// Renames block `id`: a title-name patch.
doc::OpCodes block_rename(uint32_t id, std::string name);

}  // namespace quernel::store::fixture
