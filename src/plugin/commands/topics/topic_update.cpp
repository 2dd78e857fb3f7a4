/*
 * Defines `topic-update` and runs it. Run requires a topic name and at least one `--config` entry,
 * has ParseTopicConfigs turn the entries into configs, then sends them with the `--default` switch
 * to UpdateTopic and reports the outcome.
 */
#include "plugin/commands/topics/topic_update.h"

#include "plugin/commands/config_options.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/commands/topics/topic_changes.h"

namespace orvel {

sdk::cli::CommandDefinition GetTopicUpdateCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("topic-update", ns, cliName, "TOPIC-UPDATE_DESCRIPTION", "TOPIC-UPDATE_USAGE",
                    Offered::InBothModes,
                    {
                        TextFlag("name, n", "TOPIC_NAME"),
                        TextListFlag("config, c", "TOPIC-UPDATE_ARG_CONFIG",
                                     {{"ConfigKeys", usageConfigKeys(topicConfigKeys(cliName))}}),
                        SwitchFlag("default, d", "TOPIC-UPDATE_ARG_CONFIG_DEFAULT"),
                    });
}

void TopicUpdate::Run(const sdk::cli::CommandLine& cli) {
  auto name = RequireSubject(ui_, cli, settings_.Name, T("TOPIC_ARG_NAME_REQUIRED"));
  if (!name) return;
  // `--default` alone is refused: entries must be named either way.
  if (settings_.Config.empty()) return ui_.FailedUsage(T("TOPIC-UPDATE_ARG_CONFIG_REQUIRED"));
  auto configs =
      ParseTopicConfigs(ui_, context_, "topic-update", settings_.Config, settings_.Default);
  // Run returns here without a message of its own.
  if (!configs) return;
  ShowDone(ui_, api_.UpdateTopic(*name, *configs, settings_.Default),
           TopicDone("TOPIC-UPDATE_SUCCESS", *name));
}

}  // namespace orvel
