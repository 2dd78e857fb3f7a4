#include "plugin/commands/groups/group.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGroupCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command = NewCommand("group", ns, cliName, "GROUP_DESCRIPTION", "GROUP_USAGE");
  command.flags = {
      TextFlag("group, g", "GROUP_ARG_GROUP"),
      SwitchFlag("json", "GROUP_ARG_JSON"),
  };
  return command;
}

}  // namespace orvel
