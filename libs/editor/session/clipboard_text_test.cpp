// The host's clipboard and rename gestures over the session: copy, cut and
// paste through envelope text, and a title renamed, each one commit.

#include "editor/session/clipboard_text.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/session/run_edit.h"
#include "editor/session/scene_builders.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::session {
namespace {

const doc::BlockId b1{1};
const doc::BlockId b2{2};
const doc::PinId p3{3};
const doc::RouteId r5{5};

std::string text_of(const edit::Clipboard& clipboard) {
  const auto text = clipboard.to_json();
  EXPECT_TRUE(text.has_value());
  return text.value_or("");
}

TEST(ClipboardText, ACopyPastesAsFreshIdsWiredAsTheOriginals) {
  // Blocks b1 and b2 joined by wire r5 from p3 to p4.
  Scene scene = two_blocks_with_a_routed_waypoint();
  const store::DocumentNonce nonce = store::DocumentNonce::mint();
  const edit::Target both[] = {b1, b2};
  const std::string text = text_of(copy_selection(scene, both));

  for (int paste = 1; paste <= 2; ++paste) {
    const auto roots = paste_text(scene, text, doc::GridVec{0, 10 * paste}, nonce);
    ASSERT_TRUE(roots.has_value()) << paste;
    ASSERT_EQ(roots->size(), 2u) << paste;
    // Fresh numbers above every block so far, the wire and its pins alongside.
    const auto first = static_cast<std::uint32_t>(2 * paste + 1);
    EXPECT_EQ(*roots, (std::vector{edit::PasteRoot::block(doc::BlockId{first}),
                                   edit::PasteRoot::block(doc::BlockId{first + 1})}));
    EXPECT_EQ(scene.document.blocks().size(), 2u + 2u * paste);
    EXPECT_EQ(scene.document.content().routes.size(), 1u + paste);
    EXPECT_FALSE(scene.last_ops.empty());
  }
}

TEST(ClipboardText, ACutPastedBackRestoresItsIdsThenDuplicates) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  const store::DocumentNonce nonce = store::DocumentNonce::mint();
  const edit::Target first[] = {b1};
  const auto cut = cut_selection(scene, first, nonce);
  ASSERT_TRUE(cut.has_value());
  ASSERT_TRUE(cut->has_value());
  EXPECT_EQ((*cut)->origin().cut_from(), nonce);
  EXPECT_EQ(scene.document.block(b1), nullptr);
  EXPECT_EQ(scene.document.route(r5), nullptr) << "the wire on its pin goes with it";
  const std::string text = text_of(**cut);

  const auto back = paste_text(scene, text, doc::GridVec{}, nonce);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, std::vector{edit::PasteRoot::block(b1)});
  EXPECT_NE(scene.document.pin(p3), nullptr);
  // Pasted again, b1 exists: a copy under a fresh id. So does a paste of the
  // cut into another document (another nonce).
  const auto again = paste_text(scene, text, doc::GridVec{0, 10}, nonce);
  ASSERT_TRUE(again.has_value());
  ASSERT_EQ(again->size(), 1u);
  EXPECT_NE(again->front(), edit::PasteRoot::block(b1));
}

TEST(ClipboardText, RefusalsLeaveTheDocumentAsItWas) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  const store::DocumentNonce nonce = store::DocumentNonce::mint();
  const edit::Target first[] = {b1};
  const std::string text = text_of(copy_selection(scene, first));
  const doc::Document before = scene.document;

  // Each refusal says why, after the words a host has always shown.
  const std::vector<std::pair<std::string_view, std::string_view>> not_envelopes = {
      {"", "unexpected end of text at line 1 column 1"},
      {"hello", "expected value at line 1 column 1"},
      {"{}", "an empty object, expected a clipboard envelope at line 1 column 2"},
      {R"({"V1":{"blocks":[]}})", "unknown variant `V1`, expected `V2` or `PinsV2` at line 1 column 5"},
  };
  for (const auto& [not_an_envelope, reason] : not_envelopes) {
    const auto pasted = paste_text(scene, not_an_envelope, doc::GridVec{}, nonce);
    ASSERT_FALSE(pasted.has_value()) << not_an_envelope;
    EXPECT_EQ(display_text(pasted.error()), "the clipboard holds no diagram: " + std::string(reason));
  }
  EXPECT_EQ(display_text(PasteFailure{PasteFailure::NotAnEnvelope{}}), "the clipboard holds no diagram");
  scene.read_only = true;
  const auto pasted = paste_text(scene, text, doc::GridVec{0, 10}, nonce);
  ASSERT_TRUE(pasted.has_value());
  EXPECT_TRUE(pasted->empty());
  const auto cut = cut_selection(scene, first, nonce);
  ASSERT_TRUE(cut.has_value());
  EXPECT_FALSE(cut->has_value()) << "a read-only session cuts nothing";
  ASSERT_TRUE(rename_title(scene, b1, "Renamed"));
  EXPECT_EQ(scene.document.stamp(), before.stamp());
  EXPECT_EQ(scene.document.block(b1)->title.name, before.block(b1)->title.name);
}

TEST(ClipboardText, APasteThatLeavesPinsOutWarns) {
  // A pin alone, pasted at the root, has no block to land on.
  Scene scene = two_blocks_with_a_routed_waypoint();
  const edit::Target pin[] = {p3};
  const std::string text = text_of(copy_selection(scene, pin));
  trace::RecordingSubscriber events;
  const trace::ScopedSubscriber on(events);
  const auto pasted = paste_text(scene, text, doc::GridVec{}, store::DocumentNonce::mint());
  ASSERT_TRUE(pasted.has_value());
  EXPECT_TRUE(pasted->empty());
  bool warned = false;
  for (const trace::Record& event : events.events())
    warned = warned || (event.level == trace::Level::Warn && event.target == "quernel_editor::edit::clipboard");
  EXPECT_TRUE(warned);
}

TEST(RenameTitle, RenamesThroughOneWordedCommit) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  ASSERT_TRUE(rename_title(scene, b2, "Filter"));
  EXPECT_EQ(scene.document.block(b2)->title.name, "Filter");
  // The rename first; the wire-riding step may follow with the wires of b2.
  ASSERT_FALSE(scene.last_ops.empty());
  EXPECT_EQ(doc::debug_text(scene.last_ops.front()), R"(Block(b2, Update(Title(Name("Filter")))))");
  const doc::Document renamed = scene.document;
  ASSERT_TRUE(rename_title(scene, b2, "Filter"));
  EXPECT_EQ(scene.document.stamp(), renamed.stamp()) << "the same name commits nothing";
}

}  // namespace
}  // namespace quernel::editor::session
