/*
 * Implements `topic-create`. The flags depend on the mode: public mode has no replication-factor
 * flag. Run takes the name, checks the partition count, and parses the config entries; only when
 * all three succeed does it send one create request and report it through ShowDone.
 */
#include "plugin/commands/topics/topic_create.h"

#include "plugin/commands/config_options.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/option_text.h"
#include "plugin/commands/skeleton.h"
#include "plugin/commands/topics/topic_changes.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::CommandDefinition GetTopicCreateCommand(std::string_view ns, std::string_view cliName) {
  // The public cloud chooses the replication factor itself.
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::CommandDefinition command = NewCommand(
      "topic-create", ns, cliName, "TOPIC-CREATE_DESCRIPTION",
      isPublic ? "TOPIC-CREATE_USAGE_PUBLIC" : "TOPIC-CREATE_USAGE", Offered::InBothModes,
      {
          TextFlag("name, n", "TOPIC_NAME"),
          IntFlag("partitions, p",
                  isPublic ? "TOPIC-CREATE_ARG_PARTITIONS_PUBLIC" : "TOPIC-CREATE_ARG_PARTITIONS"),
      });
  // Without this flag in public mode, the replication factor setting is never set from the command
  // line there.
  if (!isPublic) {
    command.flags.push_back(
        IntFlag("replication-factor, r", "TOPIC-CREATE_ARG_REPLICATION_FACTOR"));
  }
  // The config flag's help text lists the topic keys accepted in this mode.
  command.flags.push_back(
      TextListFlag("config, c", "TOPIC_ARG_CONFIG",
                   {{"ConfigKeys", usageConfigKeys(topicConfigKeys(cliName))}}));
  return command;
}

void TopicCreate::Run(const sdk::cli::CommandLine& cli) {
  // The name comes from --name or else the first positional argument; RequireSubject prints the
  // failure when there is neither.
  auto name = RequireSubject(ui_, cli, settings_.Name, T("TOPIC_ARG_NAME_REQUIRED"));
  if (!name) return;
  // Left out, the count is the admin API's choice (and 0 leaves it out of the request).
  if (cli.IsSet("partitions") && (settings_.Partitions < 1 || settings_.Partitions > kMaxInt32)) {
    return ui_.FailedUsage(T("TOPIC_INVALID_PARTITIONS"));
  }
  // `reset` is false, so entries are parsed for setting values.
  auto configs = ParseTopicConfigs(ui_, context_, "topic-create", settings_.Config, false);
  if (!configs) return;
  ShowDone(ui_, api_.CreateTopic(*name, settings_.Partitions, settings_.ReplFactor, *configs),
           TopicDone("TOPIC-CREATE_SUCCESS", *name));
}

}  // namespace orvel
