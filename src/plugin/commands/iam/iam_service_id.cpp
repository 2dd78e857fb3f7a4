/*
 * Shows one IAM service ID of a release, found by its name. Every page of the release's service
 * IDs is searched for exact name matches, and the person picks one by position when there are
 * several. The ID's details, its policies and then its API keys, page by page, are printed. Any
 * failing request ends Run with its error. The chosen UUID addresses the detail and policy
 * requests, while the keys are fetched by the CRN taken from the detail answer.
 */
#include "plugin/commands/iam/iam_service_id.h"

#include <charconv>

#include "plugin/commands/definition.h"
#include "plugin/commands/iam/release.h"
#include "plugin/commands/paging.h"
#include "plugin/commands/skeleton.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/iam.h"
#include "sdk/rest/client.h"

namespace orvel {
namespace {

using ServiceIDs = std::vector<models::IAMServiceIDDetail>;

// The service IDs bound to the release whose name is exactly `name`, in answer order, from
// every page. A page that repeats the one before ends the search, as a server that ignores
// the page number would otherwise keep it going for ever, and so does the page limit, for one
// that gives new pages for ever.
sdk::Expected<ServiceIDs> IAMServiceIDsFindByName(api::APIClient& api, const Release& release,
                                                  const std::string& name) {
  ServiceIDs found;
  LastPage<std::vector<std::string>> last;
  for (std::int64_t page = 1;; ++page) {
    // The limit is checked before each request, so at most MaxPages() requests are made.
    if (page > sdk::rest::MaxPages()) return sdk::rest::TooManyPages();
    // Each request carries the release's CRN.
    auto ids = api.GetIAMServiceIDs(release.address, release.crn, page, kIAMPageSize);
    if (!ids) return ids.error();
    std::vector<std::string> uuids;
    for (const auto& id : ids->Items) uuids.push_back(id.Metadata.UUID);
    // Pages are compared by their UUIDs alone. A repeated page ends the loop before its matches
    // are added, so no match is collected twice.
    if (last.Repeats(page, uuids)) break;
    for (const auto& id : ids->Items) {
      if (id.Entity.Name == name) found.push_back(id);
    }
    // A short page is the last one. If kIAMPageSize were 100, a page of 37 would end the search,
    // while a full page asks for the next.
    if (static_cast<std::int64_t>(uuids.size()) < kIAMPageSize) break;
  }
  return found;
}

// Lets the person pick one of `ids` by its position; its UUID.
sdk::Expected<std::string> IAMChooseServiceID(sdk::terminal::UI& ui, const ServiceIDs& ids) {
  ui.Say("");
  ui.Say(T("IAM-SERVICE-ID_MULTIPLE_FOUND"));
  // The position column is put first in both the headings and each row, so the columns line up.
  std::vector<std::string> headings = ServiceIDHeadings();
  headings.insert(headings.begin(), T("IAM-SERVICE-ID_HDR_INDEX"));
  auto table = ui.Table(headings);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::vector<std::string> row = IAMRow(ids[i]);
    // Positions are shown from 1, matching the range the prompt accepts.
    row.insert(row.begin(), std::to_string(i + 1));
    table.Add(row);
  }
  table.Print();
  ui.Say("");
  const Params upper = {{"Upper", std::to_string(ids.size())}};
  auto inRange = [&](const std::string& answer) -> sdk::Status {
    std::size_t index = 0;
    // from_chars accepts no sign and no spaces, and the end check refuses trailing text. So "2"
    // passes, while "2 ", "+2", "0" or a number above the count is asked for again.
    auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), index);
    if (ec == std::errc() && end == answer.data() + answer.size() && index >= 1 &&
        index <= ids.size()) {
      return std::nullopt;
    }
    return sdk::Error{T("IAM-SERVICE-ID_CHOICE_TRY_AGAIN", upper)};
  };
  std::string answer;
  // Resolve fills answer. A prompt error is returned as it stands, and Run prints its message.
  if (auto err = ui.Prompt(T("IAM-SERVICE-ID_CHOICE_PROMPT", upper),
                           {.Required = true, .ValidateFunc = inRange})
                     .Resolve(answer)) {
    return *err;
  }
  ui.Say("");
  // The answer has already passed inRange, so it parses, and subtracting one gives a zero-based
  // index: "2" picks ids[1].
  return ids[std::stoul(answer) - 1].Metadata.UUID;
}

// The service ID's policies, one row per resource of each policy.
void showPolicies(sdk::terminal::UI& ui, const std::vector<models::IAMServicePolicy>& policies) {
  // With no policies, only the none header is printed, with no table.
  if (policies.empty()) return ui.Say(T("IAM-SERVICE-ID_POLICIES_NONE_HEADER"));
  auto table = ui.Table({T("IAM-SERVICE-POLICY_HDR_ROLE"), T("IAM-SERVICE-POLICY_HDR_NAMESPACE"),
                         T("IAM-SERVICE-POLICY_HDR_SERVICE_INSTANCE"),
                         T("IAM-SERVICE-POLICY_HDR_RESOURCE_TYPE"),
                         T("IAM-SERVICE-POLICY_HDR_RESOURCE_IDENTIFIER")});
  for (const auto& policy : policies) {
    // Only the first role's display name is shown, and it is blank when the policy has none. A
    // policy with no resources adds no rows.
    std::string role = policy.Roles.empty() ? "" : policy.Roles.front().DisplayName;
    for (const auto& r : policy.Resources) {
      table.Add({role, r.NamespaceID, r.ServiceInstance, r.ResourceType, r.Resource});
    }
  }
  ui.Say(T("IAM-SERVICE-ID_POLICIES_HEADER"));
  table.Print();
}

}  // namespace

sdk::cli::CommandDefinition GetIamServiceIdCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("iam-service-id", ns, cliName, "IAM-SERVICE-ID_DESCRIPTION",
                    "IAM-SERVICE-ID_USAGE", Offered::PrivateOnly,
                    {TextFlag("name, n", "IAM-SERVICE-ID_ARG_SERVICE_ID_NAME")});
}

void IamServiceId::Run(const sdk::cli::CommandLine& cli) {
  // No access token is asked for here, unlike in iam-add-release-to-team.
  auto release = CheckRelease(ui_, settings_);
  if (!release) return;
  // The release is checked before the name, so its problems are reported first.
  auto name = RequireSubject(ui_, cli, settings_.Name, T("SERVICE_ID_NAME_REQUIRED"));
  if (!name) return;

  auto found = IAMServiceIDsFindByName(api_, *release, *name);
  if (!found) return FailedRequest(ui_, found.error());
  if (found->empty()) return ui_.Failed(T("IAM-SERVICE-ID_NOT_FOUND"));
  // A single match skips the question.
  auto uuid = found->size() == 1 ? sdk::Expected<std::string>(found->front().Metadata.UUID)
                                 : IAMChooseServiceID(ui_, *found);
  // A prompt failure is printed as a plain failure with its message, not through FailedRequest.
  if (!uuid) return ui_.Failed(uuid.error().message);

  auto id = api_.GetIAMServiceID(release->address, *uuid);
  if (!id) return FailedRequest(ui_, id.error());
  ui_.Say(T("SERVICE_ID_HEADER"), *name);
  auto details = ui_.Table(ServiceIDHeadings());
  details.Add({*uuid, id->Entity.Name, id->Entity.Description});
  details.Print();

  // Policies are looked up by the release's namespace and the chosen UUID.
  auto policies = api_.GetIAMServicePolicies(release->address, release->ns, *uuid);
  if (!policies) return FailedRequest(ui_, policies.error());
  showPolicies(ui_, *policies);

  IAMListing keys{.header = T("IAM-SERVICE-ID_API_KEYS_HEADER"),
                  .none = T("IAM-SERVICE-ID_API_KEYS_NONE_HEADER"),
                  .headings = {T("IAM-SERVICE-API-KEY_HDR_ID"), T("IAM-SERVICE-API-KEY_HDR_NAME"),
                               T("IAM-SERVICE-API-KEY_HDR_DESCRIPTION")}};
  // ListIAMPages calls the fetcher with each page number it wants. The fetcher captures id by
  // reference, and id lives until Run returns.
  ListIAMPages(ui_, keys, [&](std::int64_t page) {
    return IAMPageRows(
        api_.GetIAMServiceAPIKeys(release->address, id->Metadata.CRN, page, kIAMPageSize));
  });
}

}  // namespace orvel
