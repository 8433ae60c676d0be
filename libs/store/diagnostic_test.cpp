/*
 * Checks render_diagnostic and position_of. Most cases take real failures from
 * document_file::parse, so each expected string pins the reader's message and span as well as the
 * rendering. Hand-built failures cover an ill-formed byte, an empty text and an offset inside a
 * character of several bytes.
 */
#include "store/diagnostic.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/document_file.h"

namespace quernel::store {
namespace {

// The failure the reader reports for the text.
ParseFailure failure_of(const std::string& text) {
  // When the text reads, EXPECT_FALSE fails the test and a default ParseFailure is returned
  // instead, since calling error() on a std::expected that holds a value is undefined.
  auto parsed = document_file::parse(text, "d.json");
  EXPECT_FALSE(parsed.has_value()) << text;
  return parsed ? ParseFailure{} : parsed.error();
}

TEST(RenderDiagnostic, NamesLineAndCharacterColumnAndPutsTheCaretUnderTheSpan) {
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
  // In the long-line case the x stands at column 13 + 200 + 11 + 200 + 1 = 425. The echo keeps the
  // 60 blanks before it behind "...", and no trailing "..." follows because x ends the line.
  const std::string long_tail(200, ' ');
  // In the multi-byte case é, é and → take 2, 2 and 3 bytes, so the brace after the 5 is character
  // column 36 though byte column 40. The reader's byte suffix is dropped from the message.
  const std::vector<Case> cases = {
      {"the first line", R"({"version":"3"})",
       "d.json:1:14: invalid type: string \"3\", expected an unsigned 32-bit integer\n"
       "{\"version\":\"3\"}\n"
       "             ^\n"},
      {"the last line, after the closing brace", "{\"version\":3}\n\n  x",
       "d.json:3:3: trailing characters\n"
       "  x\n"
       "  ^\n"},
      {"characters of several bytes before the column (a number is reported at the byte after it)", "{\"version\":3,\"name\":\"\u00e9t\u00e9 \u2192\",\"top\":5}",
       "d.json:1:36: invalid type: integer `5`, expected a block id, spelled \"b7\"\n"
       "{\"version\":3,\"name\":\"\u00e9t\u00e9 \u2192\",\"top\":5}\n"
       "                                   ^\n"},
      {"tabs kept, and repeated under them", "{\"version\":3,\n\t\"top\":\t7}",
       "d.json:2:10: invalid type: integer `7`, expected a block id, spelled \"b7\"\n"
       "\t\"top\":\t7}\n"
       "\t      \t ^\n"},
      {"a carriage return ending the line is dropped", "{\"version\":3,\r\n\"top\":\"q\"}\r\n",
       "d.json:2:10: \"q\" does not name a block id\n"
       "\"top\":\"q\"}\n"
       "         ^\n"},
      {"the end of the text", "{\"version\":3",
       "d.json:1:13: unexpected end of text in an object\n"
       "{\"version\":3\n"
       "            ^\n"},
      {"a clipboard envelope: its note on a line of its own", R"({"PinsV2":{}})",
       "d.json:1:13: missing field `version`\n"
       "{\"PinsV2\":{}}\n"
       "            ^\n"
       "note: " + std::string(document_file::ENVELOPE_NOTE) + "\n"},
      {"a long line cut around the span", "{\"version\":3," + long_tail + "\"top\":\"b0\"}" + long_tail + "x",
       "d.json:1:425: trailing characters\n"
       "..." + std::string(60, ' ') + "x\n"
       "   " + std::string(60, ' ') + "^\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render_diagnostic(failure_of(c.text)), c.expected) << c.name;
  }
}

TEST(RenderDiagnostic, ReadsSpansTheReaderNeverMakes) {
  // Ill-formed UTF-8 echoes as U+FFFD and counts one character; a message
  // without the reader's suffix stays whole; an empty text has one empty line.
  const ParseFailure bad_bytes{.message = "m at line 1 column 4",
                               .span = {.offset = 2, .length = 1},
                               .src = {.name = "n", .text = "a\xff" "bc"}};
  EXPECT_EQ(render_diagnostic(bad_bytes), "n:1:3: m\na\uFFFDbc\n  ^\n");
  const ParseFailure plain{.message = "at line one", .span = {}, .src = {.name = "n", .text = ""}};
  // The message lacks the leading blank of " at line ", so it stays whole; the empty text echoes
  // one empty line and the caret gets no blanks before it.
  EXPECT_EQ(render_diagnostic(plain), "n:1:1: at line one\n\n^\n");
  // A span inside a character of several bytes points at that character.
  EXPECT_EQ(position_of({.name = "n", .text = "\n\u00e9x"}, {.offset = 2, .length = 1}), (SourcePosition{2, 1}));
}

}  // namespace
}  // namespace quernel::store
