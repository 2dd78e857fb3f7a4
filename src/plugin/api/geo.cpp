// Geo-replication operations of the admin API client: destination clusters and their
// geo-replicators.
#include "plugin/api/api_client.h"

#include "plugin/models/geo.h"
#include "sdk/rest/url.h"

namespace orvel::api {
namespace {

std::string getGeoClustersEndpoint(const std::string& endpoint) {
  return endpoint + "/georeplication/destinationclusters";
}
// Only the id is escaped; the endpoint is used as given.
std::string getGeoClusterEndpoint(const std::string& endpoint, const std::string& id) {
  return getGeoClustersEndpoint(endpoint) + "/" + sdk::rest::PathEscape(id);
}
// The key path sits beside the destination clusters, not under them. The cluster name travels in
// the POST body.
std::string getGeoClusterApiKeyEndpoint(const std::string& endpoint) {
  return endpoint + "/georeplication/apikey";
}
std::string getGeoReplicatorsEndpoint(const std::string& endpoint, const std::string& destination) {
  return getGeoClusterEndpoint(endpoint, destination) + "/georeplicators";
}
std::string getGeoReplicatorEndpoint(const std::string& endpoint, const std::string& destination,
                                     const std::string& name) {
  return getGeoReplicatorsEndpoint(endpoint, destination) + "/" + sdk::rest::PathEscape(name);
}
std::string getGeoReplicatorStatusEndpoint(const std::string& endpoint,
                                           const std::string& destination,
                                           const std::string& name) {
  // For example, endpoint "E", destination "d" and name "r" give
  // "E/georeplication/destinationclusters/d/georeplicators/r/status".
  return getGeoReplicatorEndpoint(endpoint, destination, name) + "/status";
}

// Every piece between commas, untrimmed: "a,,b," is "a", "", "b", "".
std::vector<models::GeoReplicatedTopic> splitTopics(const std::string& topics) {
  std::vector<models::GeoReplicatedTopic> out;
  std::size_t start = 0;
  // Each search resumes just past the previous comma. For "a,b", the comma at index 1 yields "a"
  // and start becomes 2, then no further comma is found.
  for (std::size_t comma = topics.find(','); comma != std::string::npos;
       comma = topics.find(',', start)) {
    out.push_back({topics.substr(start, comma - start)});
    start = comma + 1;
  }
  // The piece after the last comma is always added, so there is one more topic than commas. An
  // empty string gives one empty topic.
  out.push_back({topics.substr(start)});
  return out;
}

}  // namespace

sdk::Expected<Fetched<models::GeoClusters>> apiClient::GeoClusters(bool json) {
  return fetch<models::GeoClusters>(NewRequest("GET", getGeoClustersEndpoint(endpoint_)), json);
}

sdk::Expected<Fetched<models::GeoClusterDetail>> apiClient::GetGeoCluster(const std::string& id,
                                                                          bool json) {
  return fetch<models::GeoClusterDetail>(NewRequest("GET", getGeoClusterEndpoint(endpoint_, id)),
                                         json);
}

sdk::Expected<Fetched<models::GeoClusterApiKeyResp>> apiClient::GetGeoClusterApiKey(
    const std::string& name, bool json) {
  // This read is sent as a POST because the name goes in the body.
  models::GeoClusterApiKeyReq body{name};
  return fetch<models::GeoClusterApiKeyResp>(
      NewRequest("POST", getGeoClusterApiKeyEndpoint(endpoint_), body), json);
}

sdk::Expected<Fetched<std::string>> apiClient::AddGeoCluster(const std::string& name,
                                                             const std::string& apiAddress,
                                                             const std::string& apiKey,
                                                             bool skipSslValidation, bool json) {
  models::GeoClusterAdd body{name, apiAddress, apiKey, skipSslValidation};
  // The answer is read as the full destination detail. Only its Id becomes the record, and the raw
  // JSON is passed on unchanged.
  auto added = fetch<models::GeoClusterDetail>(
      NewRequest("POST", getGeoClustersEndpoint(endpoint_), body), json);
  // A failed request is forwarded as it is.
  if (!added) return added.error();
  return Fetched<std::string>{added->Record.Id, added->JSON};
}

sdk::Status apiClient::RemoveGeoCluster(const std::string& id, bool force) {
  sdk::rest::Request r = NewRequest("DELETE", getGeoClusterEndpoint(endpoint_, id));
  // The force parameter is sent only when true. Without it, the request carries no force
  // parameter.
  if (force) r.query["force"] = {"true"};
  return send(r);
}

sdk::Expected<Fetched<models::GeoReplicators>> apiClient::CreateGeoReplicator(
    const std::string& destination, const std::string& topics, const std::string& prefix,
    const std::string& from, bool json) {
  // The topics are split as shown above, and prefix and from are passed unchanged.
  models::GeoReplicatorAdd body{splitTopics(topics), prefix, from};
  return fetch<models::GeoReplicators>(
      NewRequest("POST", getGeoReplicatorsEndpoint(endpoint_, destination), body), json);
}

sdk::Status apiClient::UpdateGeoReplicatorStatus(const std::string& destination,
                                                 const std::string& name,
                                                 const std::string& status) {
  models::GeoReplicatorStatus body{status};
  // The status text is sent as given in a PUT to the replicator's status path.
  return send(
      NewRequest("PUT", getGeoReplicatorStatusEndpoint(endpoint_, destination, name), body));
}

sdk::Status apiClient::DeleteGeoReplicator(const std::string& destination,
                                           const std::string& name) {
  // The deletion targets the same path that names a single replicator.
  return send(NewRequest("DELETE", getGeoReplicatorEndpoint(endpoint_, destination, name)));
}

}  // namespace orvel::api
