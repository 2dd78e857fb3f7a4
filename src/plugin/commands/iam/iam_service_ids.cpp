#include "plugin/commands/iam/iam_service_ids.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetIamServiceIdsCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command = NewCommand("iam-service-ids", ns, cliName,
                                         "IAM-SERVICE-IDS_DESCRIPTION", "IAM-SERVICE-IDS_USAGE");
  command.flags = {
      TextFlag("namespace, n", "IAM-ADD-RELEASE-TO-TEAM_ARG_NAMESPACE"),
      TextFlag("helm-release, r", "IAM-ADD-RELEASE-TO-TEAM_ARG_HELM_RELEASE"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
