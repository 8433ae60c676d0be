#include "doc/shared_text.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "doc/area.h"
#include "doc/block.h"
#include "doc/pin.h"
#include "doc/route.h"
#include "doc/text.h"
#include "doc/title_block.h"

namespace quernel::doc {
namespace {

TEST(SharedText, ReadsAsTheTextItWasMadeFrom) {
  const std::string long_text(1000, 'x');
  for (const std::string& made : {std::string(), std::string("a"), std::string("Filter\n II\u00A0"), long_text}) {
    SCOPED_TRACE(made.size());
    const SharedText from_string(made);
    const SharedText from_view(std::string_view{made});
    const SharedText from_chars(made.c_str());
    for (const SharedText* t : {&from_string, &from_view, &from_chars}) {
      const std::string& as_string = *t;
      const std::string_view as_view = *t;
      EXPECT_EQ(as_string, made);
      EXPECT_EQ(as_view, made);
      EXPECT_EQ(t->str(), made);
      EXPECT_EQ(std::string(t->begin(), t->end()), made);
      EXPECT_EQ(std::string_view(t->data(), t->size()), made);
      EXPECT_EQ(t->empty(), made.empty());
      EXPECT_EQ(fmt::format("<{}>", *t), "<" + made + ">");
    }
  }
}

TEST(SharedText, EqualityAndOrderGoByContent) {
  // Each pair made apart, so no two share a buffer.
  struct Case {
    const char* a;
    const char* b;
  };
  const Case cases[] = {
      {"", ""}, {"", "a"}, {"a", "a"}, {"a", "b"}, {"ab", "a"}, {"Port 1", "Port 10"}, {"\u00E9", "e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{:?} {:?}", c.a, c.b));
    const SharedText a(c.a);
    const SharedText b(c.b);
    const std::string_view x(c.a);
    const std::string_view y(c.b);
    EXPECT_EQ(a == b, x == y);
    EXPECT_EQ(a != b, x != y);
    EXPECT_EQ(a <=> b, x <=> y);
    // Against plain texts, either side.
    EXPECT_EQ(a == y, x == y);
    EXPECT_EQ(a == std::string(c.b), x == y);
    EXPECT_EQ(c.b == a, x == y);
    EXPECT_EQ(a <=> y, x <=> y);
    EXPECT_FALSE(a.shares_with(b));
  }
}

TEST(SharedText, CopiesShareTheBytesAndAssigningReplacesThemWhole) {
  const SharedText original(std::string(1000, 'n'));
  SharedText copy = original;
  EXPECT_TRUE(copy.shares_with(original));
  EXPECT_EQ(copy.data(), original.data());
  // Equal content made apart shares nothing but still compares equal.
  const SharedText apart(std::string(1000, 'n'));
  EXPECT_FALSE(apart.shares_with(original));
  EXPECT_EQ(apart, original);
  // Assigning gives the copy new bytes; the original keeps its own.
  copy = "short";
  EXPECT_EQ(copy, "short");
  EXPECT_EQ(original.str(), std::string(1000, 'n'));
  // A short text is held in place: its copies share nothing, and equal it.
  const SharedText short_text(std::string(SharedText::IN_PLACE_BYTES, 's'));
  const SharedText short_copy = short_text;
  EXPECT_FALSE(short_copy.shares_with(short_text));
  EXPECT_EQ(short_copy, short_text);
  // The shortest text held shared.
  const SharedText just_long(std::string(SharedText::IN_PLACE_BYTES + 1, 'l'));
  EXPECT_TRUE(SharedText(just_long).shares_with(just_long));
  EXPECT_TRUE(SharedText(std::string()).empty());
  EXPECT_EQ(SharedText(), SharedText(""));
}

// What a host writes with a name as it did when names were `std::string`.
TEST(SharedText, ServesTheUsualStringUses) {
  const std::string long_text(40, 'n');
  for (const std::string& made : {std::string("b6"), long_text}) {
    SCOPED_TRACE(made.size());
    const SharedText t(made);
    const std::string s = "<";
    const std::string_view v = ">";
    // Concatenation, either side, with literals, strings, views, characters
    // and another shared text: a std::string each time.
    const std::string a = "x" + t;
    const std::string b = t + "x";
    const std::string c = s + t + ">";
    const std::string d = '[' + t + ']';
    const std::string e = t + t;
    const std::string f = std::string("p") + t;
    EXPECT_EQ(a, "x" + made);
    EXPECT_EQ(b, made + "x");
    EXPECT_EQ(c, "<" + made + ">");
    EXPECT_EQ(d, "[" + made + "]");
    EXPECT_EQ(e, made + made);
    EXPECT_EQ(f, "p" + made);
    std::string grown = "+";
    grown += t;
    EXPECT_EQ(grown, "+" + made);

    // Streams, width and fill honoured as for a std::string; {fmt} with its specs.
    std::ostringstream out;
    out << t << '|' << std::setw(static_cast<int>(made.size()) + 2) << std::setfill('.') << t;
    std::ostringstream expected;
    expected << made << '|' << std::setw(static_cast<int>(made.size()) + 2) << std::setfill('.') << made;
    EXPECT_EQ(out.str(), expected.str());
    EXPECT_EQ(fmt::format("{}", t), made);
    EXPECT_EQ(fmt::format("{:>4}|{:.1}", t, t), fmt::format("{:>4}|{:.1}", made, made));

    // Comparisons with literals, strings and views, either side.
    EXPECT_TRUE(t == made.c_str());
    EXPECT_TRUE(made.c_str() == t);
    EXPECT_TRUE(t == made && made == t);
    EXPECT_TRUE(t == std::string_view(made) && std::string_view(made) == t);
    EXPECT_TRUE(t != "zz" && "zz" != t && t != s && s != t);
    EXPECT_TRUE(t < "zz" && "a" < t && t <= made && made >= t && t > v && v < t);
    EXPECT_EQ(t <=> s, made <=> s);
    EXPECT_EQ(s <=> t, s <=> made);

    // Conversions, and a name as a key or an argument where a string is asked.
    const std::string& as_ref = t;
    const std::string_view as_view = t;
    const std::string copied = t;
    EXPECT_EQ(as_ref, made);
    EXPECT_EQ(as_view, made);
    EXPECT_EQ(copied, made);
    const auto length = [](const std::string& text) { return text.size(); };
    const auto view_length = [](std::string_view text) { return text.size(); };
    EXPECT_EQ(length(t), made.size());
    EXPECT_EQ(view_length(t), made.size());
    std::map<std::string, int, std::less<>> by_name{{made, 1}};
    EXPECT_EQ(by_name.count(t.str()), 1u);
    EXPECT_NE(by_name.find(std::string_view(t)), by_name.end());
    EXPECT_TRUE(t.str().starts_with(made.substr(0, 1)));
  }
}

// The fold copies a record before it patches it: every text of the copy
// shares its bytes with the record it was copied from.
TEST(SharedText, ACopiedRecordSharesEveryTextItCarries) {
  const std::string long_text(1000, 'n');
  Block block;
  block.title.name = long_text;
  block.type_label.name = long_text;
  Pin pin;
  pin.name = long_text;
  pin.type_name = long_text;
  pin.tag = long_text;
  Route route;
  route.name = long_text;
  Text text;
  text.text = long_text;
  Area area;
  area.title.name = long_text;
  TitleBlock title_block;
  title_block.name = long_text;

  const Block block_copy = block;
  EXPECT_TRUE(block_copy.title.name.shares_with(block.title.name));
  EXPECT_TRUE(block_copy.type_label.name.shares_with(block.type_label.name));
  const Pin pin_copy = pin;
  EXPECT_TRUE(pin_copy.name.shares_with(pin.name));
  EXPECT_TRUE(pin_copy.type_name.shares_with(pin.type_name));
  EXPECT_TRUE(pin_copy.tag.shares_with(pin.tag));
  EXPECT_TRUE(Route(route).name.shares_with(route.name));
  EXPECT_TRUE(Text(text).text.shares_with(text.text));
  EXPECT_TRUE(Area(area).title.name.shares_with(area.title.name));
  EXPECT_TRUE(TitleBlock(title_block).name.shares_with(title_block.name));

  // Records stay equal by content: a name made apart compares equal, a
  // different one does not.
  Block apart = block;
  apart.title.name = std::string(long_text);
  EXPECT_FALSE(apart.title.name.shares_with(block.title.name));
  EXPECT_EQ(apart, block);
  apart.title.name = long_text + "!";
  EXPECT_NE(apart, block);
}

}  // namespace
}  // namespace quernel::doc
