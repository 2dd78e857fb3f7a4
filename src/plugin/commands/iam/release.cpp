/*
 * Implements the release check and the paged listing that the IAM commands share. CheckRelease
 * reads the platform endpoint and cluster name from the platform configuration before it reads the
 * namespace and Helm release from the settings. ListIAMPages drives PageThrough with the caller's
 * fetch and prints each page's rows as a table that continues the first page's table.
 */
#include "plugin/commands/iam/release.h"

#include <nlohmann/json.hpp>

#include "plugin/api/client.h"
#include "plugin/commands/paging.h"
#include "plugin/commands/skeleton.h"
#include "plugin/config/tarnis_endpoint.h"
#include "plugin/i18n/i18n.h"

namespace orvel {

std::optional<Release> CheckRelease(sdk::terminal::UI& ui, const config::Config& settings,
                                    ReleaseChecks checks) {
  // Every failure prints its translated text and yields no release, so each check below can return
  // through this lambda.
  auto fail = [&ui](std::string_view id, const Params& params = {}) {
    ui.Failed(T(id, params));
    return std::nullopt;
  };
  auto endpoint = config::GetTarnisConfigValue("APIEndpoint");
  // A missing key, a JSON null and an empty string all count as no endpoint configured.
  if (!endpoint || endpoint->is_null() || *endpoint == "") {
    return fail("IAM-ADD-RELEASE-TO-TEAM_NO_TARNIS_ENDPOINT", {{"CLI", "tarnix"}});
  }
  auto address = config::ParseTarnisEndpoint(*endpoint);
  if (!address) {
    return fail("IAM-ADD-RELEASE-TO-TEAM_TARNIS_CONFIG_PROBLEM",
                {{"Error", address.error().message}});
  }
  auto clusterName = config::GetTarnisText("cluster-name");
  // A missing cluster name always fails; an empty one fails unless the caller set
  // emptyClusterName.
  if (!clusterName || (clusterName->empty() && !checks.emptyClusterName)) {
    return fail("IAM-ADD-RELEASE-TO-TEAM_NO_CLUSTER_NAME");
  }
  auto accessToken = config::GetTarnisText("access-token");
  if (checks.accessToken && !accessToken) return fail("IAM-ADD-RELEASE-TO-TEAM_NO_ACCESS_TOKEN");
  if (settings.Namespace.empty()) return fail("IAM-ADD-RELEASE-TO-TEAM_NO_NAMESPACE");
  if (settings.HelmRelease.empty()) return fail("IAM-ADD-RELEASE-TO-TEAM_NO_HELM_RELEASE");
  // The access token is copied only when the checks ask for it, so it is empty otherwise even if
  // it is configured.
  return Release{.address = address->text,
                 .clusterName = *clusterName,
                 .ns = settings.Namespace,
                 .helmRelease = settings.HelmRelease,
                 .accessToken = checks.accessToken ? *accessToken : "",
                 .crn = api::ReleaseCRN(*clusterName, settings.Namespace, settings.HelmRelease)};
}

std::vector<std::string> ServiceIDHeadings() {
  return {T("IAM-SERVICE-ID_HDR_ID"), T("IAM-SERVICE-ID_HDR_NAME"),
          T("IAM-SERVICE-ID_HDR_DESCRIPTION")};
}

void ListIAMPages(sdk::terminal::UI& ui, const IAMListing& texts,
                  const std::function<IAMRows(std::int64_t page)>& fetch) {
  LastPage<std::vector<std::vector<std::string>>> last;
  PageThrough(ui, [&](std::int64_t page) -> AfterPage {
    IAMRows rows = fetch(page);
    if (!rows) {
      FailedRequest(ui, rows.error());
      return {AfterPage::kStop};
    }
    // A page whose rows repeat the previous page's rows stops the listing, so the same rows are
    // not fetched again and again.
    if (last.Repeats(page, *rows)) {
      FailedRepeatedPage(ui, page);
      return {AfterPage::kStop};
    }
    if (page == 1) ui.Say(rows->empty() ? texts.none : texts.header);
    if (!rows->empty()) {
      // Later pages use blank headings of the same width, so their tables read as a continuation
      // of the first.
      auto table =
          ui.Table(page == 1 ? texts.headings : std::vector<std::string>(texts.headings.size()));
      for (const auto& row : *rows) table.Add(row);
      table.Print();
    }
    // A short page, including an empty one, is the last. For example, 20 rows ask about page 2,
    // while 7 rows end the listing.
    if (static_cast<std::int64_t>(rows->size()) < kIAMPageSize) return {AfterPage::kEnd};
    return {AfterPage::kAsk, T("IAM-SERVICE-IDS_NEXT_PAGE_PROMPT")};
  });
}

}  // namespace orvel
