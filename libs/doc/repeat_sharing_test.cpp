#include "doc/repeat_sharing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doc/route.h"

namespace quernel::doc {
namespace {

Route wire(std::string name) {
  Route route;
  route.name = std::move(name);
  route.from = PinId{1};
  route.to = PinId{2};
  return route;
}

// Each case: the names of the records made in turn, and for each the index
// of the earlier record it must share (itself when it is new).
TEST(RepeatSharing, ARecordSharesOnlyTheOneMadeJustBeforeWhenEqual) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::size_t> shares;
  };
  const Case cases[] = {
      {{"a", "a", "a"}, {0, 0, 0}},
      {{"a", "b", "a"}, {0, 1, 2}},  // only the last is kept: the second "a" is a new record
      {{"a", "a", "b", "b", "a"}, {0, 0, 2, 2, 4}},
      {{"", ""}, {0, 0}},
  };
  for (const Case& c : cases) {
    // Both forms: a value, and a record already made (as a reader makes it).
    for (const bool made : {false, true}) {
      RepeatSharing<Route> sharing;
      std::vector<std::shared_ptr<const Route>> out;
      for (const std::string& name : c.names)
        out.push_back(made ? sharing.share(std::make_shared<const Route>(wire(name))) : sharing.share(wire(name)));
      for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i << (made ? " made" : " by value"));
        EXPECT_EQ(*out[i], wire(c.names[i]));
        EXPECT_EQ(out[i], out[c.shares[i]]);
        if (c.shares[i] == i && i > 0) {
          EXPECT_NE(out[i], out[i - 1]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quernel::doc
