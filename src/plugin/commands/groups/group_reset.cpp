#include "plugin/commands/groups/group_reset.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGroupResetCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("group-reset", ns, cliName, "GROUP_RESET_DESCRIPTION", "GROUP_RESET_USAGE");
  command.flags = {
      TextFlag("group, g", "GROUP_RESET_ARG_GROUP"),
      TextFlag("topic, t", "GROUP_RESET_ARG_TOPIC"),
      SwitchFlag("all-topics, a", "GROUP_RESET_ARG_ALLTOPICS"),
      TextFlag("mode, m", "GROUP_RESET_ARG_MODE"),
      TextFlag("value, v", "GROUP_RESET_ARG_VALUE"),
      SwitchFlag("dry-run", "GROUP_RESET_ARG_DRYRUN"),
      SwitchFlag("execute", "GROUP_RESET_ARG_EXECUTE"),
      SwitchFlag("json", "GROUP_ARG_JSON"),
  };
  return command;
}

}  // namespace orvel
