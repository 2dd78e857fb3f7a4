/*
 * Checks how the configuration directory is chosen, how a plugin context creates its host file and
 * plugin store, and how CoreConfig loads, reports and writes back the host's config.json.
 * CollectedErrors keeps what the error handler receives, so tests can count reports. ScopedEnv and
 * ScopedHome set the environment for one scope and restore it afterwards. A load that failed must
 * make later token writes report an error and leave the file untouched. A successful write must
 * keep every other key, in its place and order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "collected_errors.h"
#include "sdk/configuration/config_helpers.h"
#include "sdk/configuration/core_config.h"
#include "sdk/plugin/plugin_context.h"
#include "temp_files_and_env.h"

namespace {

using namespace testing_support;
using sdk::configuration::CoreConfig;
using Json = nlohmann::ordered_json;

TEST(ConfigDir, ResolvesFromEnvironmentAndExistingDirectories) {
  struct Case {
    const char* configHome;
    const char* hoxaHome;
    const char* verdaneHome;
    bool hoxaDirExists;  // ".hoxa" in whichever home applies
    const char* expected;
  };
  // The cases show the order: HOXA_CONFIG_HOME wins outright. Otherwise the home is HOXA_HOME,
  // then VERDANE_HOME, then the user's home, with empty values counting as unset. Under that home
  // ".hoxa" is used if it exists, else ".verdane"; for example HOXA_HOME "h" without h/.hoxa gives
  // h/.verdane even with VERDANE_HOME set.
  const Case cases[] = {
      {"cfg", "h", "v", true, "cfg"},
      {nullptr, "h", "v", true, "h/.hoxa"},
      {nullptr, "h", "v", false, "h/.verdane"},
      {"", "", "v", false, "v/.verdane"},
      {nullptr, nullptr, nullptr, true, "home/.hoxa"},
      {nullptr, nullptr, nullptr, false, "home/.verdane"},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    // A null entry unsets the variable, an empty one sets it empty, and anything else becomes a
    // path inside this case's scratch directory.
    auto at = [&](const char* rel) -> std::optional<std::string> {
      if (rel == nullptr) return std::nullopt;
      return *rel == '\0' ? std::string() : (tmp.path() / rel).string();
    };
    ScopedEnv configHome("HOXA_CONFIG_HOME", at(c.configHome));
    ScopedEnv hoxaHome("HOXA_HOME", at(c.hoxaHome));
    ScopedEnv verdaneHome("VERDANE_HOME", at(c.verdaneHome));
    ScopedHome home(tmp.path() / "home");
    // Created only after the variables are set, so HomeDir() resolves to the home this case uses.
    if (c.hoxaDirExists) fs::create_directories(sdk::configuration::HomeDir() / ".hoxa");
    EXPECT_EQ(sdk::configuration::ConfigDir(), tmp.path() / c.expected) << c.expected;
  }
}

TEST(PluginContext, CreatesMissingHostFileAndSettingsStoreUnderConfigHome) {
  TempDir tmp;
  fs::path dir = tmp.path() / "cfg";
  // Only the config home is set and the directory does not exist yet, so InitPluginContext has to
  // create it.
  ScopedEnv configHome("HOXA_CONFIG_HOME", dir.string());
  sdk::plugin::PluginContext ctx = sdk::plugin::InitPluginContext("orvel");

  // A newly created host file gives empty and zero defaults.
  EXPECT_EQ(ctx.CloudName(), "");
  EXPECT_EQ(ctx.HTTPTimeout(), 0);
  Json created = Json::parse(ReadFile(dir / "config.json"));
  EXPECT_EQ(created["CloudName"], "");
  EXPECT_EQ(created["SSLDisabled"], false);
  // The config directory and host file are private to the owner.
  EXPECT_MODE(dir, 0700u);
  EXPECT_MODE(dir / "config.json", 0600u);

  EXPECT_FALSE(ctx.PluginConfig().Exists("api-url"));
  fs::path store = dir / "plugins" / "orvel" / "config.json";
  // The plugin's store starts as an empty JSON object, and both levels of its directory are
  // owner-only.
  EXPECT_EQ(ReadFile(store), "{}");
  EXPECT_MODE(dir / "plugins", 0700u);
  EXPECT_MODE(store.parent_path(), 0700u);
}

TEST(CoreConfig, BadContentGoesToHandlerAndFileStaysUnchanged) {
  // Truncated JSON, an array instead of an object, and fields of the wrong type must each count as
  // a failed load.
  const char* contents[] = {"{\"CloudName\": ", "[1, 2]", R"({"HTTPTimeout": "30"})",
                            R"({"CloudName": "hx", "SSLDisabled": "yes"})"};
  for (const char* content : contents) {
    TempDir tmp;
    fs::path file = tmp.path() / "config.json";
    WriteFile(file, content);
    CollectedErrors errors;
    CoreConfig config(file, errors.handler());

    EXPECT_EQ(config.CloudName(), "") << content;
    EXPECT_EQ(config.HTTPTimeout(), 0);
    ASSERT_EQ(errors.seen.size(), 1u) << content;  // loaded once, reported once
    // The report names the file that failed.
    EXPECT_NE(errors.seen[0].find(file.string()), std::string::npos) << errors.seen[0];

    // Writing back would replace what the host keeps there with almost nothing.
    config.SetIAMTokens("Bearer new", "r-new");
    // The refused write is reported as a second error, and the file's bytes stay exactly as they
    // were.
    EXPECT_EQ(errors.seen.size(), 2u);
    EXPECT_EQ(ReadFile(file), content);
  }
}

TEST(CoreConfig, TokenWriteBackKeepsEveryOtherKey) {
  TempDir tmp;
  fs::path file = tmp.path() / "config.json";
  Json original = Json::parse(R"({
    "ConsoleEndpoint": "https://console",
    "CloudName": "hx",
    "IAMToken": "Bearer old",
    "Account": {"GUID": "g1", "Name": "acct", "Owner": "me"},
    "PluginRepos": [{"Name": "repo", "URL": "https://r"}],
    "UpdateCheckInterval": 3600,
    "IAMRefreshToken": "r-old",
    "ColorEnabled": ""
  })");
  WriteFile(file, original.dump());
  // Starts at 0744, so the check below shows the rewrite tightens the mode to 0600 whatever it
  // was.
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  CollectedErrors errors;
  {
    CoreConfig config(file, errors.handler());
    EXPECT_EQ(config.IAMToken(), "Bearer old");
    config.SetIAMTokens("Bearer new", "r-new");
  }
  EXPECT_TRUE(errors.seen.empty());

  Json expected = original;
  expected["IAMToken"] = "Bearer new";
  expected["IAMRefreshToken"] = "r-new";
  std::string written = ReadFile(file);
  EXPECT_EQ(written, expected.dump(2));  // same keys, same order, two-space indentation
  EXPECT_MODE(file, 0600u);
  // Only config.json remains in the directory: the write left no temporary beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);

  // A fresh load must read the new refresh token back from disk.
  CoreConfig reread(file, errors.handler());
  EXPECT_EQ(reread.IAMRefreshToken(), "r-new");
}

TEST(PluginContext, TraceEnvironmentOverridesFile) {
  struct Case {
    const char* hoxa;
    const char* verdane;
    const char* expected;
  };
  // A non-empty HOXA_TRACE wins even over VERDANE_TRACE. Empty variables count as unset, so the
  // file's "true" applies.
  const Case cases[] = {
      {"false", nullptr, "false"},
      {nullptr, "/tmp/trace.log", "/tmp/trace.log"},
      {"a", "b", "a"},
      {"", "", "true"},
      {nullptr, nullptr, "true"},
  };
  TempDir tmp;
  WriteFile(tmp.path() / "config.json", R"({"Trace": "true"})");
  for (const Case& c : cases) {
    auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    ScopedEnv hoxa("HOXA_TRACE", value(c.hoxa));
    ScopedEnv verdane("VERDANE_TRACE", value(c.verdane));
    CollectedErrors errors;
    // Built directly on the scratch directory, so the config.json written above is the one it
    // reads.
    sdk::plugin::PluginContext ctx(tmp.path(), "orvel", errors.handler());
    EXPECT_EQ(ctx.Trace(), c.expected);
  }
}

TEST(CoreConfig, APIEndpointFromOlderPlatformFileBeforeSdk011) {
  struct Case {
    const char* sdkVersion;
    const char* expected;
  };
  // The version compares by numbered parts. 0.1.1 and anything later keep the file's APIEndpoint.
  // 0.1.0, a part that is not a number, and an empty version take Target from .cf/config.json
  // beside it.
  const Case cases[] = {
      {"0.1.1", "https://main"},  {"0.2.0", "https://main"},   {"0.10.0", "https://main"},
      {"1", "https://main"},      {"0.1.1.0", "https://main"}, {"0.1.0", "https://older"},
      {"0.1.x", "https://older"}, {"", "https://older"},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    WriteFile(tmp.path() / "config.json",
              Json{{"SDKVersion", c.sdkVersion}, {"APIEndpoint", "https://main"}}.dump());
    WriteFile(tmp.path() / ".cf" / "config.json", R"({"Target": "https://older"})");
    CollectedErrors errors;
    CoreConfig config(tmp.path() / "config.json", errors.handler());
    EXPECT_EQ(config.APIEndpoint(), c.expected) << c.sdkVersion;
    // Reading the older platform file never counts as an error.
    EXPECT_TRUE(errors.seen.empty());
  }
}

TEST(CoreConfig, MissingOlderPlatformFileIsCreatedEmpty) {
  TempDir tmp;
  // 0.0.9 is older than 0.1.1, so the endpoint must come from .cf/config.json, which does not
  // exist yet.
  WriteFile(tmp.path() / "config.json", R"({"SDKVersion": "0.0.9", "APIEndpoint": "x"})");
  CollectedErrors errors;
  CoreConfig config(tmp.path() / "config.json", errors.handler());
  EXPECT_EQ(config.APIEndpoint(), "");
  // The missing file is created with an empty Target, which is why the endpoint above is empty.
  EXPECT_EQ(Json::parse(ReadFile(tmp.path() / ".cf" / "config.json"))["Target"], "");
  EXPECT_TRUE(errors.seen.empty());
}

}  // namespace
