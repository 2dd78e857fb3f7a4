#include "plugin/commands/iam/iam_service_id_create.h"

#include <vector>

#include "plugin/commands/definition.h"
#include "plugin/commands/iam/release.h"
#include "plugin/commands/skeleton.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/iam.h"
#include "sdk/text/text.h"

namespace orvel {
namespace {

// A policy the command grants: the resource type, the resource and what it says once done.
struct Grant {
  const char* type;
  std::string resource;
  const char* doneId;
};

}  // namespace

sdk::cli::CommandDefinition GetIamServiceIdCreateCommand(std::string_view ns,
                                                         std::string_view cliName) {
  return NewCommand("iam-service-id-create", ns, cliName, "IAM-SERVICE-ID-CREATE_DESCRIPTION",
                    "IAM-SERVICE-ID-CREATE_USAGE", Offered::PrivateOnly,
                    {
                        TextFlag("name, n", "IAM-SERVICE-ID-CREATE_ARG_NAME"),
                        TextFlag("description, d", "IAM-SERVICE-ID-CREATE_ARG_DESCRIPTION"),
                        TextFlag("role, r", "IAM-SERVICE-ID-CREATE_ARG_ROLE"),
                        TextFlag("topic, t", "IAM-SERVICE-ID-CREATE_ARG_TOPIC"),
                        TextFlag("group, g", "IAM-SERVICE-ID-CREATE_ARG_GROUP"),
                        TextFlag("txnid, x", "IAM-SERVICE-ID-CREATE_ARG_TXNID"),
                    });
}

void IamServiceIdCreate::Run(const sdk::cli::CommandLine& cli) {
  auto release = CheckRelease(ui_, settings_);
  if (!release) return;
  auto name = RequireSubject(ui_, cli, settings_.Name, T("SERVICE_ID_NAME_REQUIRED"));
  if (!name) return;
  const std::string role = sdk::text::Lower(settings_.Role);
  if (role.empty()) return ui_.FailedUsage(T("IAM-SERVICE-ID-CREATE_ARG_ROLE_REQUIRED"));
  if (api::RoleCRN(role).empty()) {
    return ui_.FailedUsage(T("IAM-SERVICE-ID-CREATE_ARG_UNKNOWN_ROLE"), settings_.Role);
  }

  auto id = api_.CreateIAMServiceID(release->address, *name, settings_.Description, release->crn);
  if (!id) return FailedRequest(ui_, id.error());
  ui_.Say(T("IAM-SERVICE-ID-CREATE_SERVICE-ID-CREATED"), id->Entity.Name);

  // The whole cluster first, then each resource asked for; what was created stays when a
  // later step fails, and the messages so far say what that is.
  std::vector<Grant> grants = {{"cluster", "", "IAM-SERVICE-ID-CREATE_POLICY-CREATED-CLUSTER"}};
  if (!settings_.Topic.empty()) {
    grants.push_back({"topic", settings_.Topic, "IAM-SERVICE-ID-CREATE_POLICY-CREATED-TOPIC"});
  }
  if (!settings_.Group.empty()) {
    grants.push_back({"group", settings_.Group, "IAM-SERVICE-ID-CREATE_POLICY-CREATED-GROUP"});
  }
  if (!settings_.Txnid.empty()) {
    grants.push_back({"txnid", settings_.Txnid, "IAM-SERVICE-ID-CREATE_POLICY-CREATED-TXNID"});
  }
  for (const Grant& grant : grants) {
    auto policy = api_.CreateIAMServicePolicy(release->address, release->clusterName, release->ns,
                                              release->helmRelease, id->Metadata.UUID, grant.type,
                                              grant.resource, role);
    if (!policy) return FailedRequest(ui_, policy.error());
    ui_.Say(T(grant.doneId), grant.resource);  // the cluster's text has no place for it
  }

  // The key's secret is in this answer only: it is shown once and kept nowhere.
  auto key =
      api_.CreateIAMServiceAPIKey(release->address, *name, settings_.Description, id->Metadata.CRN);
  if (!key) return FailedRequest(ui_, key.error());
  ui_.Warn(T("IAM-SERVICE-ID-CREATE_API-KEY-CREATED-WARNING"));
  auto table = ui_.Table({"", ""});
  table.Add({T("IAM-CREATE-SERVICE-API-KEY_HDR_API-KEY"), key->Entity.APIKey});
  table.Print();
  ui_.Ok();
}

}  // namespace orvel
