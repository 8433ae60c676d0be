#include "doc/creating_commit.h"

namespace quernel::doc {

std::optional<Commit> creating_commit(const Document& document, std::string label) {
  CommitBuilder builder{std::move(label)};
  const Content& content = document.content();
  for (const auto& [hash, asset] : content.assets) builder.push(op::file_asset(hash, asset));
  for_each_kind([&]<EntityKind K>() {
    for (const auto& [id, record] : content.records<K>()) builder.push(op::create<K>(id, *record));
  });
  if (!content.title_block.name.empty()) builder.push(op::title_name(content.title_block.name));
  if (!content.title_block.top.is_zero()) builder.push(op::title_top(content.title_block.top));
  return std::move(builder).seal();
}

}  // namespace quernel::doc
