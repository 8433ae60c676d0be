/*
 * Builds documents from raw content and gives their diagnostic text. A document made this way
 * starts at revision 0 with a fresh stamp, and each kind's id mark is raised to the largest id
 * present.
 */
#include "doc/document.h"

#include "base/debug_struct.h"

namespace quernel::doc {
namespace {

Allocator marks_of(const Content& content) {
  Allocator ids;
  for_each_kind([&]<class K>() {
    // last() is the entry with the largest id of that kind; an empty map leaves that mark as the
    // Allocator starts.
    if (const auto* last = content.records<K>().last()) ids.raise(last->first);
  });
  return ids;
}

}  // namespace

Document::Document() : Document(Content{}) {}

Document::Document(Content content)
    : rev_{0}, stamp_(DocStamp::next()), ids_(marks_of(content)), content_(std::move(content)) {}

std::string debug_text(const Document& document) {
  return base::DebugStruct("Document")
      .field("rev", debug_text(document.rev()))
      .field("stamp", debug_text(document.stamp()))
      .field("ids", debug_text(document.ids()))
      .field("content", debug_text(document.content()))
      .finish();
}

}  // namespace quernel::doc
