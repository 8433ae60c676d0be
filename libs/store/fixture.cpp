/*
 * Builds sample-scene op-codes: a create carrying a default block with a title and a 4×4 rect at
 * the origin, and an update patching only the title name.
 */
#include "store/fixture.h"

namespace quernel::store::fixture {

doc::OpCodes block_create(uint32_t id, std::string title) {
  doc::Block block;
  block.title.name = std::move(title);
  block.rect = doc::GridRect{{0, 0}, {4, 4}};
  return doc::op::create(doc::BlockId{id}, std::move(block));
}

doc::OpCodes block_rename(uint32_t id, std::string name) {
  return doc::op::update(doc::BlockId{id},
                         doc::BlockUpdate::Title{doc::LabelUpdate::Name{std::move(name)}});
}

}  // namespace quernel::store::fixture
