/*
 * Adds a release's namespace and the release itself to an IAM team found by name. Run checks the
 * release settings, which must include an access token, and the team flag. It then lists the teams
 * with a REST client that carries that token as a bearer header. Finally it adds the two resources
 * in order and stops at the first failed request.
 */
#include "plugin/commands/iam/iam_add_release_to_team.h"

#include "plugin/api/new_client.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/iam/release.h"
#include "plugin/commands/skeleton.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/iam.h"
#include "sdk/rest/client.h"

namespace orvel {

sdk::cli::CommandDefinition GetIamAddReleaseToTeamCommand(std::string_view ns,
                                                          std::string_view cliName) {
  return NewCommand("iam-add-release-to-team", ns, cliName, "IAM-ADD-RELEASE-TO-TEAM_DESCRIPTION",
                    "IAM-ADD-RELEASE-TO-TEAM_USAGE", Offered::PrivateOnly,
                    {
                        TextFlag("namespace, n", "IAM-ADD-RELEASE-TO-TEAM_ARG_NAMESPACE"),
                        TextFlag("helm-release, r", "IAM-ADD-RELEASE-TO-TEAM_ARG_HELM_RELEASE"),
                        TextFlag("team, t", "IAM-ADD-RELEASE-TO-TEAM_ARG_TEAM_NAME"),
                    });
}

void IamAddReleaseToTeam::Run(const sdk::cli::CommandLine&) {
  auto release = CheckRelease(ui_, settings_, {.accessToken = true});
  if (!release) return;
  // The team flag is checked after CheckRelease, so problems with the release are reported first.
  if (settings_.Team.empty())
    return ui_.FailedUsage(T("IAM-ADD-RELEASE-TO-TEAM_ARG_TEAM_NAME_REQUIRED"));

  // The identity management service is reached directly, with the platform's access token.
  sdk::rest::Client client(api::NewHTTPClient(context_),
                           {{"Authorization", {"Bearer " + release->accessToken}}});
  auto teams = api::GetTeams(client, release->address);
  if (!teams) return FailedRequest(ui_, teams.error());
  std::string teamID;
  for (const auto& team : *teams) {
    // Every match overwrites teamID, so when two teams share a name the later one in the answer is
    // used.
    if (team.Name == settings_.Team) teamID = team.TeamID;  // the last of equal names
  }
  // A matched team whose TeamID is empty is also reported as not found.
  if (teamID.empty()) return ui_.Failed(T("IAM-ADD-RELEASE-TO-TEAM_TEAM_NOT_FOUND"));

  models::TeamResource nsResource;
  nsResource.ServiceName = "k8";
  nsResource.Region = release->clusterName;
  nsResource.NamespaceID = release->ns;
  // The copy keeps the region and namespace and changes only the service fields. For example,
  // release "prod" gives ServiceInstance "r/prod".
  models::TeamResource releaseResource = nsResource;
  releaseResource.ServiceName = "orvel";
  releaseResource.ServiceInstance = "r/" + release->helmRelease;
  const models::TeamResource resources[] = {nsResource, releaseResource};
  // The namespace is added before the release. If the second request fails, nothing here undoes
  // the first.
  for (const auto& resource : resources) {
    if (auto err = api::AddResourceToTeam(client, release->address, teamID, resource)) {
      return FailedRequest(ui_, *err);
    }
  }
  ui_.Say(T("IAM-ADD-RELEASE-TO-TEAM_SUCCESS"));
  // Reached only after both resources were added.
  ui_.Ok();
}

}  // namespace orvel
