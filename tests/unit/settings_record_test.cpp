/*
 * Tests how plugin settings are assembled and saved, and how the host's Tarnis configuration is
 * loaded. ReadPluginConfigTest parses arguments against a command that declares a fixed set of
 * flags, then calls ReadPluginConfig with a PluginConfig store over a temporary config.json. Each
 * case can therefore write that file first, and the cases show that a flag beats a stored value
 * and a stored value beats a default. TarnisConfigTest points TARNIX_HOME at a temporary
 * directory, writes tarnix.json and config.json, and reads values back after LoadTarnisConfig. The
 * loaded configuration is process-wide state read through free functions, so a failed load is
 * checked against what an earlier load installed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "plugin/config/config.h"
#include "sdk/cli/cli.h"
#include "sdk/plugin/plugin_config.h"
#include "temp_files_and_env.h"

namespace {

using namespace testing_support;
using orvel::config::Config;
using sdk::cli::FlagKind;

class ReadPluginConfigTest : public ::testing::Test {
 protected:
  // The store's error handler discards every report, so a missing or malformed file cannot fail
  // these tests through the handler.
  ReadPluginConfigTest() : store_(tmp_.path() / "orvel" / "config.json", [](const sdk::Error&) {}) {
    command_.name = "test";
    // A name with a comma declares a long and a short spelling, so -n and --namespace reach the
    // same flag. config is a text list, so repeated -c and --config values accumulate in order.
    const std::pair<const char*, FlagKind> flags[] = {
        {"namespace, n", FlagKind::Text},  {"api-url", FlagKind::Text},
        {"broker, b", FlagKind::Int},      {"json", FlagKind::Switch},
        {"config, c", FlagKind::TextList}, {"api-address", FlagKind::Text},
        {"client", FlagKind::Text},        {"user", FlagKind::Text},
        {"i", FlagKind::Switch},           {"vesk-connection-name-list", FlagKind::Text}};
    for (const auto& [name, kind] : flags) command_.flags.push_back({name, kind, ""});
  }

  // With useStored false, ReadPluginConfig ignores the store even for keys that no flag sets.
  Config Read(const std::vector<std::string>& args, bool useStored = true) {
    auto cli = sdk::cli::Parse(command_, args);
    EXPECT_TRUE(cli) << cli.error().message;
    return orvel::config::ReadPluginConfig(*cli, store_, useStored);
  }

  TempDir tmp_;
  sdk::plugin::PluginConfig store_;
  sdk::cli::CommandDefinition command_;
};

TEST_F(ReadPluginConfigTest, DefaultsWithoutFlagsOrStore) {
  // With no flags and no stored file, each field takes its built-in default, which callers see
  // when nothing is set.
  Config c = Read({});
  EXPECT_EQ(c.Broker, -1);
  EXPECT_EQ(c.Trace, "off");
  EXPECT_EQ(c.Format, "jks");
  EXPECT_EQ(c.MaxTasks, "1");
  EXPECT_EQ(c.VeskMessageBuilder, "default");
  EXPECT_EQ(c.VeskRecordBuilder, "default");
  EXPECT_EQ(c.KeyConverter, "string");
  EXPECT_EQ(c.ValueConverter, "string");
  EXPECT_EQ(c.Partitions, 0);
  EXPECT_FALSE(c.Json);
  EXPECT_TRUE(c.Config.empty());
  EXPECT_EQ(c.APIURL, "");
}

TEST_F(ReadPluginConfigTest, FlagsLandInTheirFields) {
  // Short and long spellings, --name=value and separate values are mixed. The flags map as
  // api-address to RestApiUrl, client to ClientId, user to UserPrincipal and i to Interactive.
  Config c = Read({"-n", "ns", "--broker=3", "--json", "-c", "a=1", "--config", "b=2", "-i",
                   "--api-address", "https://rest", "--client", "cid", "--user", "alice",
                   "--vesk-connection-name-list", "host(1414)"});
  EXPECT_EQ(c.Namespace, "ns");
  EXPECT_EQ(c.Broker, 3);
  EXPECT_TRUE(c.Json);
  EXPECT_EQ(c.Config, (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_TRUE(c.Interactive);
  EXPECT_EQ(c.RestApiUrl, "https://rest");
  EXPECT_EQ(c.ClientId, "cid");
  EXPECT_EQ(c.UserPrincipal, "alice");
  EXPECT_EQ(c.VeskConnectionName, "host(1414)");
  EXPECT_EQ(c.Topic, "");  // not declared by this command
}

TEST_F(ReadPluginConfigTest, FlagBeatsStoredValueAndStoredBeatsDefault) {
  // The stored api-url is the number 42. It reads as the text "42", so stored scalars are
  // converted rather than refused.
  WriteFile(tmp_.path() / "orvel" / "config.json",
            R"({"namespace": "stored-ns", "helm-release": "rel", "api-url": 42})");
  Config flagged = Read({"--namespace", "flag-ns"});
  EXPECT_EQ(flagged.Namespace, "flag-ns");
  // helm-release has no flag on this command, so only the stored value can fill it.
  EXPECT_EQ(flagged.HelmRelease, "rel");
  EXPECT_EQ(flagged.APIURL, "42");

  EXPECT_EQ(Read({}).Namespace, "stored-ns");
  // Ignoring the store empties every field that no flag set.
  Config fresh = Read({}, /*useStored=*/false);
  EXPECT_EQ(fresh.Namespace, "");
  EXPECT_EQ(fresh.APIURL, "");
}

TEST_F(ReadPluginConfigTest, StoredValueOfWrongTypeReadsAsEmpty) {
  // An object cannot become text, and ReadPluginConfig then yields an empty string instead of
  // failing.
  WriteFile(tmp_.path() / "orvel" / "config.json", R"({"api-url": {"host": "x"}})");
  EXPECT_EQ(Read({}).APIURL, "");
}

TEST_F(ReadPluginConfigTest, StorePluginConfigWritesTheThreeKeysInOrder) {
  // Without the stored file, only the flags and the field set below reach StorePluginConfig, which
  // returns no error on success.
  Config c = Read({"--api-url", "https://admin", "-n", "es"}, /*useStored=*/false);
  c.HelmRelease = "rel";
  ASSERT_FALSE(orvel::config::StorePluginConfig(c));
  // Keys are written as namespace, helm-release, api-url, not in alphabetical order, with
  // two-space indentation and no trailing newline.
  EXPECT_EQ(ReadFile(tmp_.path() / "orvel" / "config.json"),
            "{\n  \"namespace\": \"es\",\n  \"helm-release\": \"rel\",\n  \"api-url\": "
            "\"https://admin\"\n}");
  EXPECT_FALSE(orvel::config::StorePluginConfig(Config{}));  // no store: nothing to do
}

TEST_F(ReadPluginConfigTest, StorePluginConfigReportsAFailedWrite) {
  Config c = Read({"--api-url", "https://admin"});
  fs::remove_all(tmp_.path() / "orvel");
  // A plain file where the directory was makes any write below it fail. The failure must come back
  // as an error.
  WriteFile(tmp_.path() / "orvel", "");  // a file where the directory was
  auto err = orvel::config::StorePluginConfig(c);
  ASSERT_TRUE(err);
  // rfind from position 0 is a starts-with test on the message.
  EXPECT_EQ(err->message.rfind("Unable to save plugin config: ", 0), 0u) << err->message;
}

class TarnisConfigTest : public ::testing::Test {
 protected:
  fs::path Dir() const { return tmp_.path() / "tarnix"; }
  TempDir tmp_;
  // Members are constructed in declaration order, so tmp_ exists before home_ reads its path. They
  // are destroyed in reverse order, so TARNIX_HOME is restored before tmp_ removes the directory.
  ScopedEnv home_{"TARNIX_HOME", (tmp_.path() / "tarnix").string()};
};

TEST_F(TarnisConfigTest, ConfigJsonOverridesTopLevelKeysAndPathsDescend) {
  // tarnix.json is the base. config.json overrides it key by key at the top level only.
  WriteFile(Dir() / "tarnix.json",
            R"({"access-token": "old", "APIEndpoint": "https://api", "nested": {"a": 1, "b": 2}})");
  WriteFile(Dir() / "config.json",
            R"({"access-token": "new", "SSLDisabled": true, "nested": {"a": {"deep": "v"}}})");
  ASSERT_FALSE(orvel::config::LoadTarnisConfig());

  using orvel::config::GetTarnisConfigValue;
  EXPECT_EQ(GetTarnisConfigValue("access-token"), "new");
  EXPECT_EQ(GetTarnisConfigValue("APIEndpoint"), "https://api");
  EXPECT_EQ(GetTarnisConfigValue("SSLDisabled"), true);
  EXPECT_EQ(GetTarnisConfigValue("nested.a.deep"), "v");
  EXPECT_EQ(GetTarnisConfigValue("nested.b"), std::nullopt);  // replaced, not merged
  // The path runs into a string where an object would be needed, so nothing is found.
  EXPECT_EQ(GetTarnisConfigValue("nested.a.deep.more"), std::nullopt);
  EXPECT_EQ(GetTarnisConfigValue("cluster-name"), std::nullopt);
  // The typed readers take a value of their type only.
  EXPECT_EQ(orvel::config::GetTarnisText("access-token"), "new");
  EXPECT_EQ(orvel::config::GetTarnisText("SSLDisabled"), std::nullopt);
  EXPECT_EQ(orvel::config::GetTarnisBool("SSLDisabled"), true);
  EXPECT_EQ(orvel::config::GetTarnisBool("access-token"), std::nullopt);
}

TEST_F(TarnisConfigTest, ErrorsLeaveThePreviousConfigurationInstalled) {
  // This first load succeeds and installs the base value that the two failed loads below must
  // leave in place.
  WriteFile(Dir() / "tarnix.json", R"({"access-token": "installed"})");
  WriteFile(Dir() / "config.json", "{}");
  ASSERT_FALSE(orvel::config::LoadTarnisConfig());

  // With tarnix.json gone, loading fails even though config.json is valid, and the message names
  // the missing file's path.
  fs::remove(Dir() / "tarnix.json");
  WriteFile(Dir() / "config.json", R"({"access-token": "ignored"})");
  auto missing = orvel::config::LoadTarnisConfig();
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->message.find((Dir() / "tarnix.json").string()), std::string::npos)
      << missing->message;

  WriteFile(Dir() / "tarnix.json", R"({"access-token": "ignored"})");
  // The truncated JSON makes the load fail with a message naming config.json, even though
  // tarnix.json is readable.
  WriteFile(Dir() / "config.json", R"({"access-token": )");
  auto malformed = orvel::config::LoadTarnisConfig();
  ASSERT_TRUE(malformed);
  EXPECT_NE(malformed->message.find("invalid JSON in " + (Dir() / "config.json").string()),
            std::string::npos)
      << malformed->message;

  // Neither failed load replaced the configuration, so the value from the first successful load is
  // still returned.
  EXPECT_EQ(orvel::config::GetTarnisConfigValue("access-token"), "installed");
}

TEST_F(TarnisConfigTest, DefaultsToDotTarnixInHome) {
  // With TARNIX_HOME unset and home faked, the loader falls back to .tarnix under the home
  // directory, where both files are written.
  ScopedEnv unset("TARNIX_HOME", std::nullopt);
  ScopedHome home(tmp_.path());
  WriteFile(tmp_.path() / ".tarnix" / "tarnix.json", R"({"cluster-name": "c1"})");
  WriteFile(tmp_.path() / ".tarnix" / "config.json", "{}");
  ASSERT_FALSE(orvel::config::LoadTarnisConfig());
  EXPECT_EQ(orvel::config::GetTarnisConfigValue("cluster-name"), "c1");
}

}  // namespace
