// The stand-alone rules of public init: which addresses can be requested, and which catalog
// resource IDs are looked for.
#include <gtest/gtest.h>

#include "plugin/commands/init/init_public.h"
#include "temp_files_and_env.h"

namespace {

TEST(IsValidURL, NeedsASchemeOrAnAbsolutePath) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"https://kafka.example.com", true},
      {"http://127.0.0.1:9443/admin", true},
      {"/admin", true},
      {"kafka.example.com:443", true},  // "kafka.example.com" reads as a scheme
      {"kafka.example.com", false},
      {"127.0.0.1:9443", false},  // a scheme starts with a letter
      {"://kafka", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(orvel::IsValidURL(c.text), c.valid) << c.text;
}

TEST(GetResourceIDs, TestAndStageSystemsUseTheirOwnList) {
  testing_support::ScopedEnv production("ORVEL_RESOURCE_IDS", "p");
  testing_support::ScopedEnv test("ORVEL_TEST_RESOURCE_IDS", "p,s,,t");
  using V = std::vector<std::string>;
  EXPECT_EQ(orvel::GetResourceIDs("https://api.cloud.example"), V{"p"});
  EXPECT_EQ(orvel::GetResourceIDs("https://api.test.cloud.example"), (V{"p", "s", "t"}));
  EXPECT_EQ(orvel::GetResourceIDs("https://api.stage1.example"), (V{"p", "s", "t"}));
}

TEST(GetResourceIDs, BuiltInListsHoldOneAndThreeIDs) {
  testing_support::ScopedEnv production("ORVEL_RESOURCE_IDS", std::nullopt);
  testing_support::ScopedEnv test("ORVEL_TEST_RESOURCE_IDS", std::nullopt);
  auto ids = orvel::GetResourceIDs("");
  auto testIDs = orvel::GetResourceIDs("test");
  ASSERT_EQ(ids.size(), 1u);
  ASSERT_EQ(testIDs.size(), 3u);
  EXPECT_EQ(testIDs[0], ids[0]);
  for (const auto& id : testIDs) EXPECT_EQ(id.size(), 36u) << id;
}

}  // namespace
