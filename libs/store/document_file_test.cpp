/*
 * Exercises document_file::parse from outside: the smallest texts it accepts, the exact message of
 * each refusal in text order, the span and named source a failure carries, the clipboard-envelope
 * note, which top-level keys count as document keys, how repeated map and title keys resolve, a
 * written document read back, and fuzz corpus seeds. Messages are compared whole, so any change to
 * wording, column or the order of checks shows here.
 */
#include "store/document_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/creating_commit.h"
#include "doc/fixtures/scale.h"
#include "store/testing/document_text.h"

namespace quernel::store::document_file {
namespace {

// The failure's message, or "(read)" when the text reads.
std::string failure(std::string_view text) {
  // Returning "(read)" instead of calling error() turns an unexpected success into a plain
  // mismatch against the expected message.
  const auto parsed = parse(text, "test.json");
  return parsed ? "(read)" : parsed.error().message;
}

TEST(DocumentFile, ReadsTheMinimalForms) {
  const auto empty = parse(R"({"version":3})", "empty.json");
  ASSERT_TRUE(empty);
  // A version alone gives a document equal to the default one, at revision 0.
  EXPECT_EQ(*empty, doc::Document());
  EXPECT_EQ(empty->rev(), doc::Rev{0});
  // Blanks, line feeds and a tab around the object and the colon are accepted, and 0 is a version
  // the reader takes.
  const auto oldest = parse(" {\n\"version\" : 0 }\n\t ", "old.json");
  ASSERT_TRUE(oldest);
  EXPECT_EQ(oldest->content().version, doc::FormatVersion{0});

  // The name and top values are held as raw text until the object closes, and only then are they
  // read into the title block.
  const auto untitled =
      parse(R"({"version":3,"name":"Untitled","top":"b1","blocks":{"b1":{"rect":{"size":{"w":4,"h":4}}}}})", "u");
  ASSERT_TRUE(untitled);
  EXPECT_EQ(untitled->content().title_block, (doc::TitleBlock{"Untitled", doc::BlockId{1}}));
  const doc::Block* block = untitled->block(doc::BlockId{1});
  ASSERT_NE(block, nullptr);
  doc::Block expected;
  expected.rect.size = doc::GridSize{4, 4};
  EXPECT_EQ(*block, expected);
  EXPECT_EQ(untitled->ids().blocks, 1u);
}

TEST(DocumentFile, RefusalsNameTheFirstFaultInTextOrder) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Text order decides which fault is reported. When version 9 comes first, the version is
  // refused; when the block comes first, its bad value is. A repeated version fails at its own key
  // (column 22), but a repeated name or top fails at the closing brace (column 35). A missing
  // version wins over a top that would not read. The million-digit version is quoted as 64 digits
  // and an ellipsis, at column 11 + 1000000.
  const std::vector<Case> cases = {
      {"{}", "missing field `version` at line 1 column 2"},
      {R"({"version":4})", "document format version 4 is newer than this build reads (up to 3) at line 1 column 12"},
      {R"({"version":-1})", "invalid value: integer `-1`, expected an unsigned 32-bit integer at line 1 column 13"},
      {R"({"version":1.0})", "invalid type: floating point `1.0`, expected an unsigned 32-bit integer at line 1 column 14"},
      {R"({"version":9,"blocks":{"b1":5}})",
       "document format version 9 is newer than this build reads (up to 3) at line 1 column 12"},
      {R"({"blocks":{"b1":5},"version":9})",
       "invalid type: integer `5`, expected struct Block at line 1 column 17"},
      {R"({"version":3,"version":3})", "duplicate field `version` at line 1 column 22"},
      {R"({"version":3,"blocks":{},"blocks":{}})", "duplicate field `blocks` at line 1 column 33"},
      {R"({"version":3,"name":"a","name":"b"})", "duplicate field `name` at line 1 column 35"},
      {R"({"version":3,"top":"b1","top":"b1"})", "duplicate field `top` at line 1 column 35"},
      {R"({"version":3,"note":{"a":[1,}})", "expected value at line 1 column 29"},
      {R"({"version":3,"blocks":{"p1":{}}})", "\"p1\" does not name a block id at line 1 column 27"},
      {R"({"version":3,"assets":{"00":{}}})", "expected 64 hex bytes, received 2 at line 1 column 27"},
      {R"({"version":3,"top":5})",
       "invalid type: integer `5`, expected a block id, spelled \"b7\" at line 1 column 21"},
      {R"({"version":3,"name":null})", "invalid type: null, expected a string at line 1 column 25"},
      {R"({"top":"q1"})", "missing field `version` at line 1 column 12"},
      {R"({"version":3} x)", "trailing characters at line 1 column 15"},
      {R"([3])", "invalid type: sequence, expected struct Content at line 1 column 1"},
      {R"("doc")", "invalid type: string \"doc\", expected struct Content at line 1 column 5"},
      {R"({"version":3,"pins":[]})", "invalid type: sequence, expected a map at line 1 column 21"},
      {"", "unexpected end of text at line 1 column 1"},
      {R"({"version":)" + std::string(1000000, '1') + "}",
       "invalid value: integer `" + std::string(64, '1') +
           "\u2026`, expected an unsigned 32-bit integer at line 1 column 1000011"},
      {"{\"version\":3,\n\"texts\":{\"t1\":{\"width\":0}}\n}",
       "invalid value: integer `0`, expected a non-zero unsigned 32-bit integer at line 2 column 24"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.text), c.message) << c.text;
}

TEST(DocumentFile, FailureCarriesSpanAndNamedSource) {
  const std::string text = "{\"version\":3}\n  x";
  const auto parsed = parse(text, "diagram.json");
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().message, "trailing characters at line 2 column 3");
  EXPECT_EQ(parsed.error().span, (SourceSpan{16, 1}));
  EXPECT_EQ(parsed.error().src, (NamedSource{"diagram.json", text}));
  // A failure past the last byte marks the end with an empty span.
  const std::string cut = "{\"version\":3";
  const auto short_text = parse(cut, "cut.json");
  ASSERT_FALSE(short_text);
  EXPECT_EQ(short_text.error().message, "unexpected end of text in an object at line 1 column 13");
  // The cut text is 12 bytes long, so its failure gets an empty span at offset 12, just past the
  // last byte.
  EXPECT_EQ(short_text.error().span, (SourceSpan{12, 0}));
  // Failures found after the document closed mark its closing brace.
  const auto missing = parse("{\"top\":\"b1\"}  ", "m");
  ASSERT_FALSE(missing);
  // The closing brace is byte 11 of the 12-character object; the two blanks after it play no part.
  EXPECT_EQ(missing.error().span, (SourceSpan{11, 1}));
}

TEST(DocumentFile, AClipboardEnvelopeFailsAsAnyTextWithoutVersionAndIsNamed) {
  struct Case {
    std::string text;
    std::string message;
    bool envelope;
  };
  // This envelope has one top-level key, V2, and its missing version is reported at its final
  // closing brace, column 129.
  const std::string envelope =
      R"({"V2":{"snapshot":{"blocks":[],"pins":[],"routes":[],"labels":[],"texts":[],"areas":[],"images":[],)"
      R"("assets":[]},"origin":"Copy"}})";
  // The note needs three things: the object closed, no version, and exactly one key naming an
  // envelope variant. A second key, V2 used as a value, the key V3, or a text cut before the close
  // each leave the note empty.
  const std::vector<Case> cases = {
      {envelope, "missing field `version` at line 1 column 129", true},
      {R"({"PinsV2":{}})", "missing field `version` at line 1 column 13", true},
      {"\n  {\"V2\" : null}\n", "missing field `version` at line 2 column 15", true},
      // Not the envelope's one key: no note.
      {R"({"V2":{},"name":"n"})", "missing field `version` at line 1 column 20", false},
      {R"({"name":"V2"})", "missing field `version` at line 1 column 13", false},
      {R"({"V3":{}})", "missing field `version` at line 1 column 9", false},
      {R"({"V2":{)", "unexpected end of text in an object at line 1 column 8", false},
  };
  for (const Case& c : cases) {
    const auto parsed = parse(c.text, "saved.quernel");
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.error().message, c.message) << c.text;
    EXPECT_EQ(parsed.error().note, c.envelope ? std::string(ENVELOPE_NOTE) : "") << c.text;
  }
  // A document that also holds such a key reads as a document.
  EXPECT_TRUE(parse(R"({"V2":{},"version":3})", "d.json"));
}

TEST(DocumentFile, DocumentKeysAreTheOnesItReads) {
  for (const std::string_view key : {"version", "name", "top", "blocks", "pins", "routes", "route_labels", "texts",
                                     "areas", "images", "assets"})
    EXPECT_TRUE(is_document_key(key)) << key;
  // Matching is exact: "labels", "Version" with a capital, and the empty key are not document
  // keys.
  for (const std::string_view key : {"V2", "labels", "Version", "", "snapshot"}) EXPECT_FALSE(is_document_key(key)) << key;
}

TEST(DocumentFile, MapsKeepLaterRepeatsAndReferencesAreNotChecked) {
  const auto parsed = parse(
      R"({"version":3,"top":"b7","blocks":{"b1":{"locked":true},"b0":{},"b1":{"role":"Accent2"}},)"
      R"("pins":{"p3":{"owner":"b99"}},"routes":{"r1":{"from":"p8","to":"p9"}},"extra":[1,{"x":null}]})",
      "loose.json");
  ASSERT_TRUE(parsed) << parsed.error().message;
  const doc::Block* b1 = parsed->block(doc::BlockId{1});
  ASSERT_NE(b1, nullptr);
  // The second record for b1, {"role":"Accent2"}, replaces the first outright rather than merging
  // with it, so locked is false again. b7, b99, p8 and p9 name nothing and still read, and "extra"
  // is skipped.
  EXPECT_FALSE(b1->locked);
  EXPECT_EQ(b1->role, doc::Role::Accent2);
  EXPECT_NE(parsed->block(doc::BlockId{0}), nullptr);
  EXPECT_EQ(parsed->content().title_block.top, doc::BlockId{7});
  EXPECT_EQ(parsed->pin(doc::PinId{3})->owner, doc::BlockId{99});
  EXPECT_EQ(parsed->ids().routes, 1u);
}

TEST(DocumentFile, RepeatsInAnyOrderKeepTheLastAndEqualNeighboursShareARecord) {
  const auto parsed = parse(
      R"({"version":3,"blocks":{"b5":{"locked":true},"b2":{},"b9":{},"b2":["b7"],"b5":{},"b3":["b7"],"b9":["b8"]},)"
      R"("texts":{"t1":{},"t2":{},"t3":{"text":"x"},"t4":{}}})",
      "repeats.json");
  ASSERT_TRUE(parsed) << parsed.error().message;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;  // id, parent
  for (const auto& [id, block] : parsed->blocks()) blocks.emplace_back(id.value, block->parent.value);
  // Keys come as b5, b2, b9, b2, b5, b3, b9. The map is ordered by id, and each id keeps its last
  // record: b2 and b3 get parent 7, b5 gets {} with parent 0, and b9 gets parent 8.
  EXPECT_EQ(blocks, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 7}, {3, 7}, {5, 0}, {9, 8}}));
  EXPECT_FALSE(parsed->block(doc::BlockId{5})->locked);
  // Equal records read one after the other are one record; others are not.
  EXPECT_EQ(parsed->text(doc::TextId{1}), parsed->text(doc::TextId{2}));
  EXPECT_NE(parsed->text(doc::TextId{2}), parsed->text(doc::TextId{3}));
  // t4 equals t1 and t2 in value, but it follows t3, so it gets a record of its own.
  EXPECT_NE(parsed->text(doc::TextId{3}), parsed->text(doc::TextId{4}));
  EXPECT_EQ(*parsed->text(doc::TextId{4}), doc::Text{});
}

TEST(DocumentFile, RepeatedTitleKeysFailAtTheFirstFaultInTextOrder) {
  // Only the first two of these ten thousand names are set aside, and the refusal comes at the
  // closing brace, whose column equals the one-line text's length.
  std::string many_names = R"({"version":3)";
  for (int i = 0; i < 10000; ++i) many_names += R"(,"name":"n")";
  many_names += "}";
  struct Case {
    std::string text;
    std::string message;
  };
  // Set-aside values are read in text order up to the first repeat. In the first case, the top of
  // 5 is read before the second name and fails. In the third case, top repeats before name does,
  // so the later names are never read, not even 7. Each column is the closing brace.
  const std::vector<Case> cases = {
      {R"({"version":3,"name":"a","top":5,"name":"b"})",
       "invalid type: integer `5`, expected a block id, spelled \"b7\" at line 1 column 43"},
      {R"({"version":3,"name":"a","name":"b","top":5})", "duplicate field `name` at line 1 column 43"},
      {R"({"version":3,"top":"b1","name":"a","top":"b2","name":"b","name":7})",
       "duplicate field `top` at line 1 column 66"},
      {many_names, "duplicate field `name` at line 1 column " + std::to_string(many_names.size())},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.text), c.message) << c.text.substr(0, 80);
}

TEST(DocumentFile, WrittenDocumentsReadBackEqual) {
  const auto scale = doc::fixtures::scale::build_scale(4);
  ASSERT_TRUE(scale);
  // The scale fixture gains a route label, a text, an area, an image, two assets and a title name,
  // so each map and the title block appear in the written text; the text's quote and line feed
  // must be escaped in JSON.
  doc::CommitBuilder extras{"extras"};
  const doc::Asset png = doc::Asset::png(doc::SharedBytes(std::vector<std::uint8_t>{0, 1, 2, 255}));
  const doc::Asset svg = doc::Asset::svg(doc::SharedBytes::copy_of(std::string_view("<svg>\xC3\xA9</svg>")));
  extras.push(doc::op::file_asset(png.hash(), png));
  extras.push(doc::op::file_asset(svg.hash(), svg));
  extras.push(doc::op::create(doc::RouteLabelId{1}, doc::RouteLabel{doc::RouteId{1}, doc::FracVal{-5}}));
  extras.push(doc::op::create(doc::TextId{1}, doc::Text{doc::BlockId{1}, "a \"note\"\n", doc::GridPoint{-2, 3},
                                                        doc::Role::Accent4, doc::NonZeroU32::make(7)}));
  extras.push(doc::op::create(doc::AreaId{1}, doc::Area{doc::BlockId{2}, doc::GridRect{{1, 1}, {2, 2}},
                                                        doc::Role::Accent1, doc::Label{"Zone", doc::LabelSide::Center,
                                                                                       doc::FracVal{3}, true}}));
  extras.push(doc::op::create(doc::ImageId{1}, doc::Image{doc::BlockId{0}, svg.hash(), doc::ScreenRect{}}));
  extras.push(doc::op::title_name("Full"));
  const auto full = scale->try_apply(*std::move(extras).seal());
  ASSERT_TRUE(full);
  const auto text = testing::document_text(*full);
  ASSERT_TRUE(text);
  const auto parsed = parse(*text, "full.json");
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(*parsed, *full);
  // Its creating commit folds onto the empty document into the same document.
  const auto commit = doc::creating_commit(*parsed, "Load");
  ASSERT_TRUE(commit);
  const auto rebuilt = doc::Document().try_apply(*commit);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(*rebuilt, *full);
}

TEST(DocumentFile, FuzzSeedsReadAsIntended) {
  const char* root = std::getenv("QUERNEL_SOURCE_DIR");
  // Without QUERNEL_SOURCE_DIR the corpus cannot be found, so the test is skipped rather than
  // failed.
  if (root == nullptr) GTEST_SKIP() << "QUERNEL_SOURCE_DIR is not set";
  const auto read_seed = [&](const std::string& name) {
    // A seed that cannot be opened reads as empty text, which parse refuses, so a missing seed
    // file fails the test.
    std::ifstream file(std::string(root) + "/fuzz/corpus/document_file/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  };
  for (const char* name : {"minimal.json", "scene.json", "dangling.json", "deep_chain.json"}) {
    const auto parsed = parse(read_seed(name), name);
    EXPECT_TRUE(parsed) << name << ": " << (parsed ? "" : parsed.error().message);
  }
  // newer.json must be refused for version 9, at column 12 as in the inline case.
  EXPECT_EQ(failure(read_seed("newer.json")),
            "document format version 9 is newer than this build reads (up to 3) at line 1 column 12");
}

}  // namespace
}  // namespace quernel::store::document_file
