// The `--config` option syntax as the five configuration-changing commands share it.
#include "plugin/commands/config_options.h"

#include <gtest/gtest.h>

#include "plugin/commands/definition.h"
#include "plugin/i18n/i18n.h"

namespace orvel {
namespace {

// Loads the en_US messages before each test and unloads them after it, so every expected error
// text below is compared as English.
class ConfigOptions : public testing::Test {
 protected:
  // A true result from Init fails the test through this expectation, though the test body still
  // runs.
  ConfigOptions() { EXPECT_FALSE(i18n::Init("en_US")); }
  ~ConfigOptions() override { i18n::Unload(); }
};

// The suffix for a malformed assignment; the whole option as typed comes first, as in
// "retention.ms" + kFormat.
const std::string kFormat = "\nConfiguration value must have format KEY=VALUE.";
// For keyError("Retention.ms", "Retention.ms", "tarnix", "topic-update") the hint reads "See
// 'tarnix ov help topic-update'", so the message names the option, the key, the CLI name and the
// command.
std::string keyError(const std::string& option, const std::string& key, const std::string& cli,
                     const std::string& command) {
  return option + "\nConfiguration key '" + key + "' is not valid. See '" + cli + " ov help " +
         command + "' for a list of valid configuration keys.";
}

// The map when `error` is empty, else exactly that error text.
void expectOutcome(const sdk::Expected<api::ConfigMap>& got, const api::ConfigMap& map,
                   const std::string& error) {
  // The streamed message is evaluated only when the assertion fails, so error() is read only from
  // a failed result.
  if (error.empty()) {
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, map);
  } else {
    // This stops the test here, so error() is never read from a successful result.
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, error);
  }
}

// Per these cases, compression.type is accepted with "tarnix" but rejected with "hoxa", and
// segment.bytes is accepted with "verdane". A repeated key keeps its last value ("3" from 1, 2 and
// 3), and a trailing ';' is a format error, or with reset an error naming the empty key.
TEST_F(ConfigOptions, TopicKeysByModeWithTheirMessages) {
  // A case with an empty error expects success, because expectOutcome treats an empty error as
  // success.
  struct Case {
    const char* what;
    std::vector<std::string> options;
    bool reset;
    const char* cli;
    api::ConfigMap map = {};  // when there is no error
    std::string error = {};
  } cases[] = {
      {"one option, two assignments",
       {"retention.ms=1000;cleanup.policy=compact"},
       false,
       "tarnix",
       {{"cleanup.policy", "compact"}, {"retention.ms", "1000"}}},
      {"two options add up",
       {"retention.ms=1000", "cleanup.policy=compact"},
       false,
       "tarnix",
       {{"cleanup.policy", "compact"}, {"retention.ms", "1000"}}},
      {"the last of a repeated key wins",
       {"retention.ms=1;retention.ms=2", "retention.ms=3"},
       false,
       "tarnix",
       {{"retention.ms", "3"}}},
      {"KEY= is an empty value", {"retention.ms="}, false, "tarnix", {{"retention.ms", ""}}},
      {"spaces belong to the value",
       {"cleanup.policy= compact"},
       false,
       "tarnix",
       {{"cleanup.policy", " compact"}}},
      {"no options", {}, false, "tarnix", {}},
      {"KEY alone", {"retention.ms"}, false, "tarnix", {}, "retention.ms" + kFormat},
      {"the whole option is named",
       {"cleanup.policy=compact;retention.ms"},
       false,
       "tarnix",
       {},
       "cleanup.policy=compact;retention.ms" + kFormat},
      {"a=b=c", {"retention.ms=1=2"}, false, "tarnix", {}, "retention.ms=1=2" + kFormat},
      {"trailing ;", {"retention.ms=1;"}, false, "tarnix", {}, "retention.ms=1;" + kFormat},
      {"--default resets, values ignored",
       {"retention.ms=1000;cleanup.policy"},
       true,
       "tarnix",
       {{"cleanup.policy", ""}, {"retention.ms", ""}}},
      {"--default with a=b=c looks up a", {"segment.ms=1=2"}, true, "tarnix", {{"segment.ms", ""}}},
      {"--default with a trailing ; names the empty key",
       {"retention.ms;"},
       true,
       "tarnix",
       {},
       keyError("retention.ms;", "", "tarnix", "topic-update")},
      {"--default with an unknown key",
       {"Retention.ms"},
       true,
       "tarnix",
       {},
       keyError("Retention.ms", "Retention.ms", "tarnix", "topic-update")},
      {"a private key in private mode",
       {"compression.type=gzip"},
       false,
       "tarnix",
       {{"compression.type", "gzip"}}},
      {"a private key in public mode",
       {"compression.type=gzip"},
       false,
       "hoxa",
       {},
       keyError("compression.type=gzip", "compression.type", "hoxa", "topic-update")},
      {"a public key in public mode",
       {"segment.bytes=1024"},
       false,
       "verdane",
       {{"segment.bytes", "1024"}}},
      {"an unknown key in private mode",
       {"retention.ms=1;colour=blue"},
       false,
       "tarnix",
       {},
       keyError("retention.ms=1;colour=blue", "colour", "tarnix", "topic-update")},
  };
  // All cases share this one loop, so the trace names the failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectOutcome(
        parseAndValidateConfigs("topic-update", c.options, topicConfigKeys(c.cli), c.reset, c.cli),
        c.map, c.error);
  }
}

// Without a key table, any non-empty key passes, spaces and capitals included. With reset,
// "a=b=c;x" keeps only the keys a and x, while "a;" is a format error rather than a key error.
TEST_F(ConfigOptions, AnyKeyWithoutATable) {
  struct Case {
    std::vector<std::string> options;
    bool reset;
    api::ConfigMap map = {};
    std::string error = {};
  } cases[] = {
      {{"log.retention.hours=12;Any Key=v"},
       false,
       {{"Any Key", "v"}, {"log.retention.hours", "12"}}},
      {{"a=b=c"}, false, {}, "a=b=c" + kFormat},
      {{"a=b;"}, false, {}, "a=b;" + kFormat},
      {{"a=b=c;x"}, true, {{"a", ""}, {"x", ""}}},
      {{"a;"}, true, {}, "a;" + kFormat},  // an empty key is no key
  };
  // Every case has exactly one option, so it serves as the label.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    expectOutcome(parseConfigs(c.options, c.reset), c.map, c.error);
  }
}

// The entity table rejects retention.ms. The help listing puts each key on its own line after
// three tabs, in table order, with no trailing newline.
TEST_F(ConfigOptions, EntityKeysAndHelpListing) {
  auto got = parseAndValidateConfigs("entity-config", {"producer_byte_rate=1024;retention.ms=1"},
                                     kEntityKeys, false, "hoxa");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, keyError("producer_byte_rate=1024;retention.ms=1", "retention.ms",
                                          "hoxa", "entity-config"));
  EXPECT_EQ(usageConfigKeys(kEntityKeys),
            "\n\t\t\trequest_percentage\n\t\t\tproducer_byte_rate\n\t\t\tconsumer_byte_rate");
}

// findConfig compares names exactly and case-sensitively and stops at the first match, so the
// third entry is never returned; no match gives "".
TEST(FindConfig, FirstExactMatchOrEmpty) {
  std::vector<models::ConfigDetail> configs(3);
  configs[0].Name = "retention.ms", configs[0].Value = "1";
  configs[1].Name = "Retention.ms", configs[1].Value = "2";
  configs[2].Name = "retention.ms", configs[2].Value = "3";
  EXPECT_EQ(findConfig(configs, "retention.ms"), "1");
  EXPECT_EQ(findConfig(configs, "Retention.ms"), "2");
  EXPECT_EQ(findConfig(configs, "segment.ms"), "");
  EXPECT_EQ(asBooleanString(true), "true");
  EXPECT_EQ(asBooleanString(false), "false");
}

// config.Broker holds what --broker gave, or -1. Zero counts as a given id. A positional argument
// is used only when it is a whole integer, so "x" and "2x" give -1, and arguments after the first
// are ignored.
TEST(GetBrokerId, FlagOverPositionalArgument) {
  const sdk::cli::CommandDefinition command =
      NewCommand("broker", "ov", "tarnix", "BROKER_DESCRIPTION", "BROKER_USAGE",
                 Offered::InBothModes, {IntFlag("broker, b", "BROKER_ARG_BROKER")});
  struct Case {
    std::vector<std::string> args;
    std::int64_t broker;  // the settings record's --broker
    std::int64_t want;
  } cases[] = {
      {{"--broker", "2", "5"}, 2, 2}, {{"5", "6"}, -1, 5}, {{"x"}, -1, -1},
      {{"--broker", "0"}, 0, 0},      {{}, -1, -1},        {{"2x"}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Parsing must succeed even for non-numeric positionals; only getBrokerId rejects them.
    auto cli = sdk::cli::Parse(command, c.args);
    ASSERT_TRUE(cli);
    config::Config config;
    config.Broker = c.broker;
    EXPECT_EQ(getBrokerId(*cli, config), c.want);
  }
}

}  // namespace
}  // namespace orvel
