// Cluster, broker and entity configuration operations of the admin API client.
#include "plugin/api/api_client.h"

#include "plugin/models/cluster.h"
#include "sdk/rest/url.h"

namespace orvel::api {
namespace {

// Base of the cluster paths; the read, the config read and the config change all use this same
// URL, so only the record type and the method differ.
std::string getClusterEndpoint(const std::string& endpoint) { return endpoint + "/admin/cluster"; }
// The cluster description carries the cluster-wide defaults too.
std::string getClusterConfigEndpoint(const std::string& endpoint) {
  return getClusterEndpoint(endpoint);
}
std::string patchClusterConfigEndpoint(const std::string& endpoint) {
  return getClusterEndpoint(endpoint);
}
// Static settings go under a separate tree, not under /admin. With endpoint "E" the URL is
// "E/kubernetes/configmap/cluster".
std::string patchStaticClusterConfigEndpoint(const std::string& endpoint) {
  return endpoint + "/kubernetes/configmap/cluster";
}
std::string getBrokerEndpoint(const std::string& endpoint, std::int64_t id) {
  return endpoint + "/admin/brokers/" + std::to_string(id);
}
// The verbose flag is written into the URL text here, while the filter is added later by
// GetBrokerConfig. For example, endpoint "E", id 3 and verbose give
// "E/admin/brokers/3/configs?verbose=true".
std::string getBrokerConfigEndpoint(const std::string& endpoint, std::int64_t id, bool verbose) {
  std::string url = getBrokerEndpoint(endpoint, id) + "/configs";
  return verbose ? url + "?verbose=true" : url;
}
std::string patchBrokerConfigEndpoint(const std::string& endpoint, std::int64_t id) {
  return getBrokerEndpoint(endpoint, id);
}
// A default user or client has the empty name, so its type is followed by an empty segment.
std::string getEntityConfigEndpoint(const std::string& endpoint, const models::EntityPath& path) {
  // Each pair adds two escaped segments, type then name. For example {("users","alice"),
  // ("clients","")} gives "E/admin/entities/users/alice/clients//configs", and an empty path gives
  // "E/admin/entities/configs".
  std::string url = endpoint + "/admin/entities";
  for (const models::EntityPair& pair : path) {
    url.append("/").append(sdk::rest::PathEscape(pair.Type));
    url.append("/").append(sdk::rest::PathEscape(pair.Name));
  }
  return url + "/configs";
}
std::string patchEntityConfigEndpoint(const std::string& endpoint, const models::EntityPath& path) {
  return getEntityConfigEndpoint(endpoint, path);
}

}  // namespace

sdk::Expected<Fetched<models::ClusterDetail>> apiClient::GetCluster(bool json) {
  return fetch<models::ClusterDetail>(NewRequest("GET", getClusterEndpoint(endpoint_)), json);
}

sdk::Expected<Fetched<models::ClusterConfigs>> apiClient::GetClusterConfig(bool json) {
  return fetch<models::ClusterConfigs>(NewRequest("GET", getClusterConfigEndpoint(endpoint_)),
                                       json);
}

sdk::Status apiClient::UpdateClusterConfig(const ConfigMap& configs, bool resetToDefault) {
  // The body wraps the entry list built from `configs` and `resetToDefault`.
  models::ClusterConfigsUpdate body{GetSortedConfigUpdateDetails(configs, resetToDefault)};
  return send(NewRequest("PATCH", patchClusterConfigEndpoint(endpoint_), body));
}

sdk::Status apiClient::UpdateStaticClusterConfig(const ConfigMap& configs, bool resetToDefault) {
  // This sends the same body type as the dynamic cluster change; only the target path differs.
  models::ClusterConfigsUpdate body{GetSortedConfigUpdateDetails(configs, resetToDefault)};
  return send(NewRequest("PATCH", patchStaticClusterConfigEndpoint(endpoint_), body));
}

sdk::Expected<Fetched<models::BrokerDetail>> apiClient::GetBroker(std::int64_t id, bool json) {
  return fetch<models::BrokerDetail>(NewRequest("GET", getBrokerEndpoint(endpoint_, id)), json);
}

sdk::Expected<Fetched<models::BrokerConfigs>> apiClient::GetBrokerConfig(std::int64_t id,
                                                                         const std::string& filter,
                                                                         bool verbose, bool json) {
  sdk::rest::Request r = NewRequest("GET", getBrokerConfigEndpoint(endpoint_, id, verbose));
  // An empty filter adds no config_filter parameter at all, so the server's unfiltered list is
  // returned.
  if (!filter.empty()) r.query["config_filter"] = {filter};
  return fetch<models::BrokerConfigs>(r, json);
}

sdk::Status apiClient::UpdateBrokerConfig(std::int64_t id, const ConfigMap& configs,
                                          bool resetToDefault) {
  // The broker change wraps the same entry list in its own body type.
  models::BrokerConfigsUpdate body{GetSortedConfigUpdateDetails(configs, resetToDefault)};
  return send(NewRequest("PATCH", patchBrokerConfigEndpoint(endpoint_, id), body));
}

sdk::Expected<Fetched<models::EntityConfigs>> apiClient::GetEntityConfig(
    const models::EntityPath& path, bool json) {
  return fetch<models::EntityConfigs>(NewRequest("GET", getEntityConfigEndpoint(endpoint_, path)),
                                      json);
}

// The entity change body is the bare list of entries, not wrapped in an object.
sdk::Status apiClient::UpdateEntityConfig(const models::EntityPath& path, const ConfigMap& configs,
                                          bool resetToDefault) {
  // Reads and changes share one path builder, so both name the entity with the same escaped
  // segments.
  return send(NewRequest("PATCH", patchEntityConfigEndpoint(endpoint_, path),
                         GetSortedConfigUpdateDetails(configs, resetToDefault)));
}

}  // namespace orvel::api
