/*
 * Tests the command table for a given CLI name. It checks the full order of commands, the subset
 * offered in public mode, the form of each command and flag, which text ids each mode picks, that
 * every flag has a settings field of the same kind, and the config-key helpers. The `Registry`
 * fixture unloads catalogs first, so the table's texts can be compared with bare ids.
 */
#include "plugin/commands/command_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "plugin/commands/config_options.h"
#include "plugin/config/config.h"
#include "plugin/i18n/i18n.h"

namespace orvel {
namespace {

using sdk::cli::CommandDefinition;
using sdk::cli::FlagKind;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Without a catalog every looked-up text is its id.
class Registry : public ::testing::Test {
 protected:
  Registry() { i18n::Unload(); }
};

// When no command matches, records a failure without stopping the test and returns a shared empty
// definition. The caller's field comparisons then fail visibly instead of reading a dangling
// reference.
const CommandDefinition& Find(const std::vector<CommandDefinition>& commands,
                              const std::string& name) {
  auto it = std::find_if(commands.begin(), commands.end(),
                         [&](const CommandDefinition& c) { return c.name == name; });
  if (it != commands.end()) return *it;
  ADD_FAILURE() << "no command " << name;
  static const CommandDefinition none;
  return none;
}

// Turns kinds into words so a mismatch prints readable names. The "?" covers values outside the
// four enumerators.
std::string KindName(FlagKind kind) {
  switch (kind) {
    case FlagKind::Switch:
      return "switch";
    case FlagKind::Text:
      return "text";
    case FlagKind::Int:
      return "int";
    case FlagKind::TextList:
      return "list";
  }
  return "?";
}

// With `offeredInPublic` false every name is kept. With it true, private-only commands are
// dropped.
std::vector<std::string> Names(const std::vector<CommandDefinition>& commands,
                               bool offeredInPublic) {
  std::vector<std::string> names;
  for (const auto& c : commands) {
    if (!offeredInPublic || !c.privateOnly) names.push_back(c.name);
  }
  return names;
}

TEST_F(Registry, AllCommandsInTableOrder) {
  EXPECT_THAT(
      Names(GetCLICommands("tarnix"), false),
      ElementsAre("init", "cluster", "cluster-config", "broker", "broker-config", "entity-config",
                  "topics", "topic", "topic-create", "topic-delete", "topic-update",
                  "topic-partitions-set", "topic-delete-records", "groups", "group", "group-reset",
                  "group-delete", "geo-clusters", "geo-cluster", "geo-cluster-add",
                  "geo-cluster-remove", "geo-cluster-apikey", "geo-replicator-create",
                  "geo-replicator-restart", "geo-replicator-pause", "geo-replicator-resume",
                  "geo-replicator-delete", "iam-add-release-to-team", "iam-service-ids",
                  "iam-service-id", "iam-service-id-create", "schemas", "schema-add",
                  "schema-remove", "schema-verify", "certificates", "connector-config-vesk-sink",
                  "connector-config-vesk-source"));
}

TEST_F(Registry, PublicModeOffersFourteen) {
  EXPECT_THAT(Names(GetCLICommands("hoxa"), true),
              ElementsAre("init", "cluster", "broker", "broker-config", "topics", "topic",
                          "topic-create", "topic-delete", "topic-update", "topic-partitions-set",
                          "topic-delete-records", "groups", "group", "group-reset"));
}

// A flag name or alias declared twice would make the parser's choice arbitrary.
TEST_F(Registry, EveryCommandIsWellFormed) {
  // Alias check, worked through: for "namespace, n" the comma sits at 9 and the size is 12 = 9 +
  // 3, so the alias is one letter. Each long name and each alias must be unique within its
  // command.
  for (const char* cliName : {"tarnix", "hoxa"}) {
    for (const auto& command : GetCLICommands(cliName)) {
      SCOPED_TRACE(std::string(cliName) + " " + command.name);
      EXPECT_EQ(command.category, "ov");
      EXPECT_FALSE(command.usage.empty());
      EXPECT_FALSE(command.description.empty());
      std::set<std::string> names;
      std::set<std::string> aliases;
      for (const auto& flag : command.flags) {
        EXPECT_FALSE(flag.usage.empty()) << flag.name;
        const auto comma = flag.name.find(", ");
        EXPECT_TRUE(names.insert(flag.name.substr(0, comma)).second) << flag.name;
        if (comma != std::string::npos) {
          EXPECT_EQ(flag.name.size(), comma + 3) << "alias of one letter: " << flag.name;
          EXPECT_TRUE(aliases.insert(flag.name.substr(comma + 2)).second) << flag.name;
        }
      }
    }
  }
}

TEST_F(Registry, PublicNamesSwitchTexts) {
  struct Case {
    const char* cliName;
    const char* command;
    const char* usage;
    const char* description;
  };
  // The mode follows the name with letter case: "Hoxa" gets private texts and "hoxa" public ones,
  // while "vd", "staging", "hx" and "verdane" also get public ones. Some commands keep the same id
  // in both modes, and the ids are recorded exactly as used, including TOPIC-PARTITION-SET and
  // GROUP_RESET.
  const Case cases[] = {
      {"tarnix", "init", "INIT_USAGE", "INIT_DESCRIPTION"},
      {"vd", "init", "INIT_USAGE_PUBLIC", "INIT_DESCRIPTION"},
      {"Hoxa", "topics", "TOPICS_USAGE", "TOPICS_DESCRIPTION"},
      {"hoxa", "topics", "TOPICS_USAGE_PUBLIC", "TOPICS_DESCRIPTION"},
      {"tarnix", "broker-config", "BROKER-CONFIG_USAGE", "BROKER-CONFIG_DESCRIPTION"},
      {"staging", "broker-config", "BROKER-CONFIG_USAGE_PUBLIC",
       "BROKER-CONFIG_DESCRIPTION_PUBLIC"},
      {"hx", "topic-create", "TOPIC-CREATE_USAGE_PUBLIC", "TOPIC-CREATE_DESCRIPTION"},
      {"verdane", "topic-partitions-set", "TOPIC-PARTITION-SET_USAGE_PUBLIC",
       "TOPIC-PARTITION-SET_DESCRIPTION"},
      {"hoxa", "topic-update", "TOPIC-UPDATE_USAGE", "TOPIC-UPDATE_DESCRIPTION"},
      {"hoxa", "group-reset", "GROUP_RESET_USAGE", "GROUP_RESET_DESCRIPTION"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cliName) + " " + c.command);
    const auto commands = GetCLICommands(c.cliName);
    const CommandDefinition& command = Find(commands, c.command);
    EXPECT_EQ(command.usage, c.usage);
    EXPECT_EQ(command.description, c.description);
  }
}

// Every flag of every command fills a settings field of its own kind (a flag without one
// would be silently ignored).
TEST_F(Registry, EveryFlagFillsAFieldOfItsKind) {
  for (const char* cliName : {"tarnix", "hoxa"}) {
    for (const auto& command : GetCLICommands(cliName)) {
      for (const auto& flag : command.flags) {
        SCOPED_TRACE(std::string(cliName) + " " + command.name + " --" + flag.LongName());
        // The field is looked up by the flag's long name, and a flag with no field stops this
        // flag's checks.
        auto kind = config::FieldKindOf(flag.LongName());
        ASSERT_TRUE(kind.has_value());
        EXPECT_EQ(KindName(*kind), KindName(flag.kind));
      }
    }
  }
}

TEST(ConfigKeys, HelpListingAndTopicKeysByMode) {
  // Each key is prefixed by a newline and three tabs, and an empty list gives an empty string.
  // Topic keys follow the same case-sensitive mode choice as the texts.
  EXPECT_EQ(usageConfigKeys(kEntityKeys),
            "\n\t\t\trequest_percentage\n\t\t\tproducer_byte_rate\n\t\t\tconsumer_byte_rate");
  EXPECT_EQ(usageConfigKeys({}), "");
  EXPECT_THAT(topicConfigKeys("hoxa"), ElementsAreArray(kPublicTopicKeys));
  EXPECT_THAT(topicConfigKeys("Hoxa"), ElementsAreArray(kPrivateTopicKeys));
}

}  // namespace
}  // namespace orvel
