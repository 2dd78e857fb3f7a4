#include "plugin/commands/iam/iam_add_release_to_team.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetIamAddReleaseToTeamCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("iam-add-release-to-team", ns, cliName, "IAM-ADD-RELEASE-TO-TEAM_DESCRIPTION",
                 "IAM-ADD-RELEASE-TO-TEAM_USAGE");
  command.flags = {
      TextFlag("namespace, n", "IAM-ADD-RELEASE-TO-TEAM_ARG_NAMESPACE"),
      TextFlag("helm-release, r", "IAM-ADD-RELEASE-TO-TEAM_ARG_HELM_RELEASE"),
      TextFlag("team, t", "IAM-ADD-RELEASE-TO-TEAM_ARG_TEAM_NAME"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
