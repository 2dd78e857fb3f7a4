/*
 * Builds the definition of `topic`, with a name flag and a JSON switch.
 */
#include "plugin/commands/topic.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetTopicCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command = NewCommand("topic", ns, cliName, "TOPIC_DESCRIPTION", "TOPIC_USAGE");
  // Assigning replaces any flags the command already had.
  command.flags = {
      TextFlag("name, n", "TOPIC_NAME"),
      SwitchFlag("json", "TOPIC_ARG_JSON"),
  };
  return command;
}

}  // namespace orvel
