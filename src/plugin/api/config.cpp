// Cluster, broker and entity configuration operations of the admin API client.
#include "plugin/api/client.h"

namespace orvel::api {
namespace {

std::string getClusterEndpoint(const std::string& endpoint) { return endpoint + "/admin/cluster"; }

}  // namespace

sdk::Expected<Fetched<models::ClusterDetail>> apiClient::GetCluster(bool json) {
  return fetch<models::ClusterDetail>(NewRequest("GET", getClusterEndpoint(endpoint_)), json);
}

}  // namespace orvel::api
