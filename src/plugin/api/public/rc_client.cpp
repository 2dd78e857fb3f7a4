/*
 * Reads service instances and service keys from the resource controller and turns its JSON answers
 * into records. Every public call goes through the private get, which accepts only a 200 answer
 * with a non-empty body and decodes that body into the page type asked for. Listing keys by
 * resource ID follows the controller's next_url links page after page, stopping on a repeated link
 * or at the SDK's page limit. Free helpers build the client from the host context, derive the
 * controller's address from the identity service's address and pick the admin address out of a
 * key's credentials.
 */
#include "plugin/api/public/rc_client.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "plugin/api/new_client.h"
#include "plugin/models/common.h"
#include "plugin/version/version.h"
#include "sdk/json/record.h"

namespace orvel::api {

rcAPIClient::rcAPIClient(std::string rcEndpoint, sdk::rest::Client client)
    : rcEndpoint_(std::move(rcEndpoint)), client_(std::move(client)) {}

template <class T>
sdk::Status rcAPIClient::get(const std::string& url, const sdk::rest::Values& query, T& page) {
  sdk::rest::Request request;
  request.url = url;
  request.query = query;
  // The body is read raw and decoded here, because any status but 200 is a failure, even a
  // 204 without a body.
  std::string body;
  models::APIError apiError;
  // The success target keeps the raw body with no decoder, and an error body is decoded into
  // apiError at the same time; a transport failure returns before any status is looked at.
  auto result = client_.Do(request, sdk::rest::Target{.buffer = &body, .decode = nullptr},
                           sdk::rest::Into(apiError));
  if (result.error) return result.error;
  // Any status other than 200, 201 and 204 included, returns the decoded API error record as the
  // failure.
  if (result.response.statusCode != 200) return apiError.AsError();
  if (body.empty()) return sdk::Error{"empty response body"};
  return sdk::json::DecodeInto(body, page);
}

sdk::Expected<std::vector<ServiceInstance>> rcAPIClient::GetServiceInstances(
    const std::string& resourceID, const std::string& name) {
  // Results are always limited to type service_instance; name narrows them further only when it is
  // given.
  sdk::rest::Values query{{"resource_id", {resourceID}}, {"type", {"service_instance"}}};
  if (!name.empty()) query["name"] = {name};
  ResourcePage<ServiceInstance> page;
  if (auto err = get(rcEndpoint_ + "/v2/resource_instances", query, page)) return *err;
  return std::move(page.Resources);
}

sdk::Expected<std::vector<KeyResource>> rcAPIClient::GetKeyResourcesByResourceID(
    const std::string& resourceID, const std::function<void(std::int64_t page)>& reading) {
  std::vector<KeyResource> keys;
  std::string url = rcEndpoint_ + "/v2/resource_keys";
  sdk::rest::Values query{{"resource_id", {resourceID}}};
  // A controller that names a page it already gave, or never stops giving pages, would
  // otherwise be followed for ever.
  std::set<std::string> followed;
  // pages counts the pages already read and is checked against the limit only after a next link
  // appears; with MaxPages() of 3, pages 1 to 3 are read and a fourth link returns TooManyPages.
  for (std::int64_t pages = 1;; ++pages) {
    ResourcePage<KeyResource> page;
    if (auto err = get(url, query, page)) return *err;
    std::move(page.Resources.begin(), page.Resources.end(), std::back_inserter(keys));
    // The literal text "null" counts as no link, the same as an empty one.
    if (page.NextUrl.empty() || page.NextUrl == "null") return keys;
    if (!followed.insert(page.NextUrl).second) {
      return sdk::Error{"the resource controller's next page " + sdk::rest::Excerpt(page.NextUrl) +
                        " was already read: its paging does not end"};
    }
    if (pages == sdk::rest::MaxPages()) return sdk::rest::TooManyPages();
    reading(pages + 1);
    // The controller's next address is a path with its own query.
    url = rcEndpoint_ + page.NextUrl;
    // Clearing the query keeps resource_id from being sent again alongside the query that NextUrl
    // already carries.
    query.clear();
  }
}

sdk::Expected<std::vector<KeyResource>> rcAPIClient::GetKeyResourcesByName(
    const std::string& name) {
  ResourcePage<KeyResource> page;
  if (auto err = get(rcEndpoint_ + "/v2/resource_keys", {{"name", {name}}}, page)) return *err;
  return std::move(page.Resources);
}

std::unique_ptr<RCAPIClient> NewRCAPIClient(sdk::plugin::PluginContext& context,
                                            const std::string& rcEndpoint) {
  sdk::rest::Header header{{"User-Agent", {version::UserAgent()}}};
  // An empty token sends no Authorization header at all.
  if (std::string token = context.IAMToken(); !token.empty()) header["Authorization"] = {token};
  return std::make_unique<rcAPIClient>(
      rcEndpoint, sdk::rest::Client(NewHTTPClient(context), std::move(header)));
}

std::string ResourceControllerEndpoint(const std::string& iamEndpoint) {
  std::string endpoint = iamEndpoint;
  // Only the first "iam" is replaced; for example "iam.host" becomes "resource-controller.host",
  // and an address without "iam" comes back unchanged.
  if (auto at = endpoint.find("iam"); at != std::string::npos) {
    endpoint.replace(at, 3, "resource-controller");
  }
  return endpoint;
}

std::string GetAdminURL(const KeyResource& key) {
  const std::string& urls = key.Credentials.KafkaAdminURL;
  // "a,b,c" gives "c", "a" gives "a", and a trailing comma as in "a," gives "".
  std::size_t comma = urls.rfind(',');
  return comma == std::string::npos ? urls : urls.substr(comma + 1);
}

}  // namespace orvel::api
