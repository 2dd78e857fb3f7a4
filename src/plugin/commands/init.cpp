#include "plugin/commands/init.h"

#include "plugin/commands/definition.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::Command GetInitCommand(std::string_view ns, std::string_view cliName) {
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::Command command = NewCommand("init", ns, cliName, "INIT_DESCRIPTION",
                                         isPublic ? "INIT_USAGE_PUBLIC" : "INIT_USAGE");
  command.flags = {
      TextFlag("namespace, n", "INIT_ARG_NAMESPACE"),
      TextFlag("helm-release, r", "INIT_ARG_HELM_RELEASE"),
  };
  // On the public cloud the instance is found through the account, or its address is given.
  if (isPublic) {
    command.flags.push_back(TextFlag("instance-name, i", "INIT_ARG_INSTANCE_NAME"));
    command.flags.push_back(TextFlag("api-url, a", "INIT_ARG_APIENDPOINT"));
  }
  return command;
}

}  // namespace orvel
