/*
 * Views the embedded sample bytes as text without copying them, and parses them under DEMO_NAME so
 * that failures name the sample.
 */
#include "editor/procedures/demo.h"

#include "store/document_file.h"

namespace quernel::editor::procedures {

std::string_view demo_text() {
  return {reinterpret_cast<const char*>(DEMO_JSON.data()), DEMO_JSON.size()};
}

std::expected<doc::Document, store::ParseFailure> demo_document() {
  return store::document_file::parse(demo_text(), DEMO_NAME);
}

}  // namespace quernel::editor::procedures
