// The examples of docs/file-format.md, read as a host would: the document
// parsed and folded into a session, the clipboard envelope read and pasted
// into it. A change of the reader that the page does not follow fails here.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/edit/clipboard.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene_builders.h"
#include "store/diagnostic.h"
#include "store/document_file.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::session {
namespace {

// The ```json blocks of the page, in order.
std::vector<std::string> json_blocks(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<std::string> blocks;
  std::string line;
  std::string* open = nullptr;
  while (std::getline(in, line)) {
    if (open == nullptr && line == "```json") {
      open = &blocks.emplace_back();
    } else if (open != nullptr && line == "```") {
      open = nullptr;
    } else if (open != nullptr) {
      *open += line + "\n";
    }
  }
  return blocks;
}

TEST(DocsExamples, TheFileFormatExamplesReadFoldAndPaste) {
  const std::vector<std::string> blocks = json_blocks(QUERNEL_DOCS_DIR "/file-format.md");
  ASSERT_EQ(blocks.size(), 2u) << "the document, then the clipboard envelope";

  auto parsed = store::document_file::parse(blocks[0], "file-format.md");
  ASSERT_TRUE(parsed.has_value()) << store::render_diagnostic(parsed.error());
  auto opened = lowered_scene(*parsed);
  ASSERT_TRUE(opened.has_value()) << display_text(opened.error());
  Scene& scene = *opened;
  const doc::Content& content = scene.document.content();
  // Every kind the page promises, its asset filed under the hash it names.
  EXPECT_EQ(content.blocks.size(), 3u);
  EXPECT_EQ(content.pins.size(), 6u);
  EXPECT_EQ(content.routes.size(), 3u);
  EXPECT_EQ(content.route_labels.size(), 1u);
  EXPECT_EQ(content.texts.size(), 1u);
  EXPECT_EQ(content.areas.size(), 1u);
  EXPECT_EQ(content.images.size(), 1u);
  EXPECT_EQ(content.assets.size(), 1u);
  EXPECT_EQ(scene.scopes.last(), doc::BlockId{1});
  EXPECT_EQ(scene.document.route(doc::RouteId{2})->waypoints.size(), 2u);
  EXPECT_FALSE(scene.document.block(doc::BlockId{2})->icon.is_none());

  ASSERT_TRUE(edit::Clipboard::from_json(blocks[1]).has_value());
  const auto pasted = paste_text(scene, blocks[1], doc::GridVec{0, 12}, store::DocumentNonce::mint());
  ASSERT_TRUE(pasted.has_value());
  EXPECT_EQ(pasted->size(), 2u) << "the block and the text box";
  EXPECT_EQ(scene.document.content().pins.size(), 8u);
}

TEST(DocsExamples, APastePastTheExtentLandsNothingAndSaysSo) {
  const std::vector<std::string> blocks = json_blocks(QUERNEL_DOCS_DIR "/file-format.md");
  ASSERT_EQ(blocks.size(), 2u);
  auto parsed = store::document_file::parse(blocks[0], "file-format.md");
  ASSERT_TRUE(parsed.has_value());
  auto opened = lowered_scene(*parsed);
  ASSERT_TRUE(opened.has_value());
  Scene& scene = *opened;
  // The text box at the extent's edge: the reader takes it, but the drop
  // carries it past, so the paste refuses everything, block b2 too.
  std::string envelope = blocks[1];
  const std::string at = "\"pos\": {\"x\": 4,";
  const auto found = envelope.find(at);
  ASSERT_NE(found, std::string::npos);
  envelope.replace(found, at.size(), "\"pos\": {\"x\": 1048576,");
  ASSERT_TRUE(edit::Clipboard::from_json(envelope).has_value());

  const doc::DocStamp before = scene.document.stamp();
  trace::RecordingSubscriber events;
  const trace::ScopedSubscriber on(events);
  const auto pasted = paste_text(scene, envelope, doc::GridVec{2, 2}, store::DocumentNonce::mint());
  ASSERT_TRUE(pasted.has_value());
  EXPECT_TRUE(pasted->empty());
  EXPECT_EQ(scene.document.stamp(), before);
  std::vector<std::string> warnings;
  for (const trace::Record& event : events.events())
    if (event.level == trace::Level::Warn && event.target == "quernel_editor::edit::clipboard")
      warnings.push_back(event.text);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "paste landed 0 of 1 blocks, 0 of 2 pins, 0 of 0 wires, 0 of 1 texts, 0 of 0 areas and 0 "
                          "of 0 images: a place, size or picture box would leave the grid's extent"}));
}

}  // namespace
}  // namespace quernel::editor::session
