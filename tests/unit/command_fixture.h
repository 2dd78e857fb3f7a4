// Runs orvel command lines in this process, as the host would run the executable: the host
// configuration, the plug-in settings and the private platform configuration in a temporary
// home, the admin API answered by stubs, the terminal in buffers.
//
//   class GroupsTest : public testing_orvel::CommandTest {};
//   TEST_F(GroupsTest, ListsOnePage) {
//     http.Register("GET", "/admin/consumergroups", {.status = 200, .body = R"(["g1"])"});
//     auto r = Run({"groups"});
//     EXPECT_EQ(r.out, "Group ID   \ng1   \nOK\n");
//     EXPECT_EQ(http.Requests()[0].Query("page"), "1");
//   }
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "http_stubs.h"
#include "temp_files_and_env.h"

namespace testing_orvel {

class CommandTest : public testing::Test {
 protected:
  // The address the settings hold unless a test stores others.
  static constexpr const char* kAdminURL = "https://admin.example";

  // Private mode with the access token "tok", and the admin API address stored.
  CommandTest();
  ~CommandTest() override;

  // The host configuration (CloudName, Locale, ...): private mode for an empty cloud name.
  void HostConfig(const nlohmann::json& config);
  // Public mode: the cloud "hoxa" and `iamToken`, a login token that does not expire.
  void PublicMode();
  // The private platform's two configuration files ("tarnix.json" and "config.json").
  void PrivateConfig(const nlohmann::json& tarnix, const nlohmann::json& config = {});
  // The plug-in's settings as `init` stores them.
  void StoreSettings(const nlohmann::json& settings);
  const std::filesystem::path& Home() const { return home_.path(); }

  struct Ran {
    int status = -1;
    std::string out;
    std::string err;
  };
  // Runs `orvel args...` with `input` on standard input.
  Ran Run(const std::vector<std::string>& args, const std::string& input = "");

  HTTPStubs http;
  const std::string iamToken;

 private:
  testing_support::TempDir home_;
  testing_support::ScopedEnv tarnixHome_;
};

// "Bearer " and a token that expires in 2100.
std::string LongLivedIAMToken();

// An answer of `status` carrying `body`.
StubResponse JSONBody(const nlohmann::json& body, int status = 200);

// What a failed command writes to standard error for `message`.
std::string Failure(const std::string& message);

}  // namespace testing_orvel
