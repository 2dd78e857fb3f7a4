#include "plugin/commands/topics/topic_delete.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetTopicDeleteCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("topic-delete", ns, cliName, "TOPIC-DELETE_DESCRIPTION", "TOPIC-DELETE_USAGE");
  command.flags = {
      TextFlag("name, n", "TOPIC_NAME"),
      SwitchFlag("force, f", "TOPIC-DELETE_ARG_FORCE"),
  };
  return command;
}

}  // namespace orvel
