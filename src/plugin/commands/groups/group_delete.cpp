#include "plugin/commands/groups/group_delete.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGroupDeleteCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("group-delete", ns, cliName, "GROUP-DELETE_DESCRIPTION", "GROUP-DELETE_USAGE");
  command.flags = {
      TextFlag("group, g", "GROUP-DELETE_ARG_GROUP"),
      SwitchFlag("force, f", "GROUP-DELETE_ARG_FORCE"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
