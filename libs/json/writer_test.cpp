/*
 * Tests Writer's comma placement through nested and empty containers and a raw value. Also tests
 * append_json_string's escaping, checked by reading the output back with Reader.
 */
#include "json/writer.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "json/reader.h"
#include "json/messages.h"

namespace quernel::json {
namespace {

TEST(JsonWriter, WritesCompactJsonWithCommasInPlace) {
  Writer writer;
  writer.begin_object();
  writer.key("a");
  writer.begin_array();
  writer.integer(-1);
  writer.unsigned_integer(std::numeric_limits<uint64_t>::max());
  writer.begin_object();
  writer.end_object();
  writer.begin_array();
  writer.end_array();
  writer.boolean(true);
  writer.null();
  writer.end_array();
  writer.key("b");
  writer.string("x");
  writer.key("c");
  writer.raw("{\"d\":1}");
  writer.end_object();
  EXPECT_EQ(writer.text(), R"({"a":[-1,18446744073709551615,{},[],true,null],"b":"x","c":{"d":1}})");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
  const std::string text = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f \xC3\xA9") + std::string(1, '\0');
  std::string out;
  append_json_string(out, text);
  EXPECT_EQ(out, std::string(R"("q\"b\\s/\b\f\n\r\t\u0001\u001f)") + "\x7f \xC3\xA9" + R"(\u0000")");
  Reader reader(out);
  const auto back = reader.read_string(kExpectString);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, text);
}

}  // namespace
}  // namespace quernel::json
