// What the access management commands share: the checks that find the Orvel release and the
// private platform's address, and the paged three-column listings of service IDs and API keys.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plugin/config/config.h"
#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// The services answer listings in pages of this size; a full page may have a successor.
inline constexpr std::int64_t kIAMPageSize = 20;

// The release the command works on and where the platform's services answer for it.
struct Release {
  std::string address;  // the platform's base address ("APIEndpoint"), as configured
  std::string clusterName;
  std::string ns;
  std::string helmRelease;
  std::string accessToken;  // only when the checks ask for it
  std::string crn;          // what the release's service IDs are bound to
};

struct ReleaseChecks {
  bool emptyClusterName = false;  // an empty "cluster-name" still names the cluster
  bool accessToken = false;       // the platform's "access-token" is needed as well
};

// The platform's address, its cluster name, (its access token,) and the namespace and Helm
// release of `settings` (flags, else what `init` stored), checked in that order; the first
// that is missing or unusable is printed as the failure and gives nothing.
std::optional<Release> CheckRelease(sdk::terminal::UI& ui, const config::Config& settings,
                                    ReleaseChecks checks = {});

// The rows (ID, name, description) of one page, or the error that prevented it.
using IAMRows = sdk::Expected<std::vector<std::vector<std::string>>>;

// The headings ID, Name, Description of service ID tables.
std::vector<std::string> ServiceIDHeadings();

// The ID, name and description of a service ID or an API key.
template <class Detail>
std::vector<std::string> IAMRow(const Detail& detail) {
  return {detail.Metadata.UUID, detail.Entity.Name, detail.Entity.Description};
}

// The rows of a page of service IDs or API keys.
template <class Response>
IAMRows IAMPageRows(const sdk::Expected<Response>& page) {
  if (!page) return page.error();
  std::vector<std::vector<std::string>> rows;
  for (const auto& item : page->Items) rows.push_back(IAMRow(item));
  return rows;
}

// The texts of a paged listing: `header` before the first page, `none` when it is empty, and
// the headings of the first page's table (later pages continue it without headings).
struct IAMListing {
  std::string header;
  std::string none;
  std::vector<std::string> headings;
};

// Shows pages 1, 2, ... of `fetch`, asking before each page that follows a full one; "OK" at
// the end.
void ListIAMPages(sdk::terminal::UI& ui, const IAMListing& texts,
                  const std::function<IAMRows(std::int64_t page)>& fetch);

}  // namespace orvel
