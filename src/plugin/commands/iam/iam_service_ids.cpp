/*
 * Lists the service IDs bound to the release's CRN one page at a time. The definition offers the
 * command in private mode only, with namespace and Helm release flags. Run checks the release,
 * then hands the listing texts and a page fetcher to ListIAMPages.
 */
#include "plugin/commands/iam/iam_service_ids.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/iam/release.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/iam.h"

namespace orvel {

sdk::cli::CommandDefinition GetIamServiceIdsCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("iam-service-ids", ns, cliName, "IAM-SERVICE-IDS_DESCRIPTION",
                    "IAM-SERVICE-IDS_USAGE", Offered::PrivateOnly,
                    {
                        TextFlag("namespace, n", "IAM-ADD-RELEASE-TO-TEAM_ARG_NAMESPACE"),
                        TextFlag("helm-release, r", "IAM-ADD-RELEASE-TO-TEAM_ARG_HELM_RELEASE"),
                    });
}

void IamServiceIds::Run(const sdk::cli::CommandLine&) {
  // An empty cluster name passes this check, because it still forms the CRN the service IDs are
  // bound to.
  auto release = CheckRelease(ui_, settings_, {.emptyClusterName = true});
  if (!release) return;
  IAMListing texts{
      .header = sdk::terminal::FormatMessage(T("IAM-SERVICE-IDS_HEADER"), release->crn),
      .none = sdk::terminal::FormatMessage(T("IAM-SERVICE-IDS_NONE_HEADER"), release->crn),
      .headings = ServiceIDHeadings()};
  ListIAMPages(ui_, texts, [&](std::int64_t page) {
    return IAMPageRows(api_.GetIAMServiceIDs(release->address, release->crn, page, kIAMPageSize));
  });
}

}  // namespace orvel
