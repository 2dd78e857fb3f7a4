#include "plugin/commands/topics/topic_create.h"

#include "plugin/commands/config_options.h"
#include "plugin/commands/definition.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::Command GetTopicCreateCommand(std::string_view ns, std::string_view cliName) {
  // The public cloud chooses the replication factor itself.
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::Command command =
      NewCommand("topic-create", ns, cliName, "TOPIC-CREATE_DESCRIPTION",
                 isPublic ? "TOPIC-CREATE_USAGE_PUBLIC" : "TOPIC-CREATE_USAGE");
  command.flags = {
      TextFlag("name, n", "TOPIC_NAME"),
      IntFlag("partitions, p",
              isPublic ? "TOPIC-CREATE_ARG_PARTITIONS_PUBLIC" : "TOPIC-CREATE_ARG_PARTITIONS"),
  };
  if (!isPublic) {
    command.flags.push_back(
        IntFlag("replication-factor, r", "TOPIC-CREATE_ARG_REPLICATION_FACTOR"));
  }
  command.flags.push_back(
      TextListFlag("config, c", "TOPIC_ARG_CONFIG",
                   {{"ConfigKeys", usageConfigKeys(topicConfigKeys(cliName))}}));
  return command;
}

}  // namespace orvel
