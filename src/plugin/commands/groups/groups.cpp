#include "plugin/commands/groups/groups.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGroupsCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("groups", ns, cliName, "GROUPS_DESCRIPTION", "GROUPS_USAGE");
  command.flags = {
      TextFlag("filter, f", "GROUPS_ARG_FILTER"),
      SwitchFlag("json", "GROUPS_ARG_JSON"),
  };
  return command;
}

}  // namespace orvel
