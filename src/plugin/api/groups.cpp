// Consumer-group operations of the admin API client.
#include "plugin/api/api_client.h"

#include "plugin/models/groups.h"
#include "sdk/rest/url.h"

namespace orvel::api {
namespace {

// The collection address of consumer groups; every single-group address below extends it, so a
// change of base path here moves all group operations with it.
std::string getGroupsEndpoint(const std::string& endpoint) {
  return endpoint + "/admin/consumergroups";
}
// The id is path-escaped, so an id holding "/" or "?" stays one path segment and cannot reach a
// different resource.
std::string getGroupEndpoint(const std::string& endpoint, const std::string& id) {
  return getGroupsEndpoint(endpoint) + "/" + sdk::rest::PathEscape(id);
}

}  // namespace

sdk::Expected<Page<models::Groups>> apiClient::Groups(bool json, const std::string& filter,
                                                      std::int64_t page) {
  sdk::rest::Request r = NewRequest("GET", getGroupsEndpoint(endpoint_));
  // An empty filter sends no group_filter parameter at all, not an empty one.
  if (!filter.empty()) r.query["group_filter"] = {filter};
  return list<models::Groups>(std::move(r), json, page);
}

sdk::Expected<Fetched<models::GroupDetail>> apiClient::GetGroup(const std::string& id, bool json) {
  return fetch<models::GroupDetail>(NewRequest("GET", getGroupEndpoint(endpoint_, id)), json);
}

sdk::Expected<Fetched<models::GroupOffsetResults>> apiClient::UpdateGroupOffsets(
    const std::string& id, const std::string& topic, const std::string& mode,
    const std::string& value, bool execute, bool json) {
  // The four arguments fill the PATCH body in this order, passed on as given with no check here.
  models::GroupOffsetUpdate body{topic, mode, value, execute};
  return fetch<models::GroupOffsetResults>(
      NewRequest("PATCH", getGroupEndpoint(endpoint_, id), body), json);
}

sdk::Status apiClient::DeleteGroup(const std::string& id) {
  return send(NewRequest("DELETE", getGroupEndpoint(endpoint_, id)));
}

}  // namespace orvel::api
