#include "plugin/commands/config/entity_config.h"

#include "plugin/commands/config_options.h"
#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetEntityConfigCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("entity-config", ns, cliName, "ENTITY-CONFIG_DESCRIPTION", "ENTITY-CONFIG_USAGE");
  command.flags = {
      TextFlag("user", "ENTITY-CONFIG_ARG_USER_PRINCIPAL"),
      SwitchFlag("user-default", "ENTITY-CONFIG_ARG_USER_DEFAULT"),
      TextFlag("client", "ENTITY-CONFIG_ARG_CLIENT_ID"),
      SwitchFlag("client-default", "ENTITY-CONFIG_ARG_CLIENT_DEFAULT"),
      TextListFlag("config, c", "ENTITY-CONFIG_ARG_CONFIG",
                   {{"ConfigKeys", usageConfigKeys(kEntityKeys)}}),
      SwitchFlag("default, d", "CLUSTER-CONFIG_ARG_CONFIG_DEFAULT"),
      SwitchFlag("json", "CLUSTER_ARG_JSON"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
