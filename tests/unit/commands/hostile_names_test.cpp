// Names and values a path or a body could not carry as typed are refused before anything is
// sent, whichever command they reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_fixture.h"

namespace testing_orvel {
namespace {

class HostileNamesTest : public CommandTest {};

// "." and ".." as a path segment would be collapsed into the collection or its parent, so a
// delete of one item would go to another resource.
TEST_F(HostileNamesTest, DotNamesAreNeverSent) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
  } cases[] = {
      {{"topic-delete", "..", "--force"}, ".."},
      {{"topic-delete", ".", "--force"}, "."},
      {{"topic", ".."}, ".."},
      {{"topic-delete-records", "..", "--partition-offset", "0:1", "--force"}, ".."},
      {{"group-delete", ".", "--force"}, "."},
      {{"schema-remove", "--name", "..", "--force"}, ".."},
      {{"geo-cluster-remove", "--destination", ".", "--force"}, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_NE(r.err.find("the name \"" + c.name + "\" cannot be sent"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
  }
  EXPECT_TRUE(http.Requests().empty());
}

}  // namespace
}  // namespace testing_orvel
