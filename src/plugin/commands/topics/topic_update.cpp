#include "plugin/commands/topics/topic_update.h"

#include "plugin/commands/config_options.h"
#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetTopicUpdateCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("topic-update", ns, cliName, "TOPIC-UPDATE_DESCRIPTION", "TOPIC-UPDATE_USAGE");
  command.flags = {
      TextFlag("name, n", "TOPIC_NAME"),
      TextListFlag("config, c", "TOPIC-UPDATE_ARG_CONFIG",
                   {{"ConfigKeys", usageConfigKeys(topicConfigKeys(cliName))}}),
      SwitchFlag("default, d", "TOPIC-UPDATE_ARG_CONFIG_DEFAULT"),
  };
  return command;
}

}  // namespace orvel
