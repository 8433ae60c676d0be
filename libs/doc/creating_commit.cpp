#include "doc/creating_commit.h"

#include "base/huge_pages.h"

namespace quernel::doc {

std::optional<Commit> creating_commit(const Document& document, std::string label) {
  CommitBuilder builder{std::move(label)};
  const Content& content = document.content();
  std::size_t count = content.assets.size() + 2;
  for_each_kind([&]<EntityKind K>() { count += content.records<K>().size(); });
  builder.ops.reserve(count);
  // Filled at once, right below: a document of millions of records faults
  // its op-codes in 2 MB at a time.
  base::ask_huge_pages(builder.ops.data(), builder.ops.capacity() * sizeof(OpCodes));
  for (const auto& [hash, asset] : content.assets) builder.push(op::file_asset(hash, asset));
  // The records are shared with the document, not copied.
  for_each_kind([&]<EntityKind K>() {
    for (const auto& [id, record] : content.records<K>()) builder.push(op::create<K>(id, record));
  });
  if (!content.title_block.name.empty()) builder.push(op::title_name(content.title_block.name));
  if (!content.title_block.top.is_zero()) builder.push(op::title_top(content.title_block.top));
  return std::move(builder).seal();
}

}  // namespace quernel::doc
