// Connector configuration operations of the admin API client.
#include "plugin/api/api_client.h"

#include "plugin/models/connectors.h"

namespace orvel::api {
namespace {

// The sink and source paths differ only in their last segment.
std::string postVeskSinkConfigEndpoint(const std::string& endpoint) {
  return endpoint + "/admin/connectors/vesksink";
}
std::string postVeskSourceConfigEndpoint(const std::string& endpoint) {
  return endpoint + "/admin/connectors/vesksource";
}

}  // namespace

sdk::Expected<models::VeskConnectorConfigResponse> apiClient::CreateVeskSinkConfig(
    const models::VeskConnectorConfigRequest& request) {
  // This operation has no raw JSON mode. The caller gets only the decoded response record.
  return strict<models::VeskConnectorConfigResponse>(
      NewRequest("POST", postVeskSinkConfigEndpoint(endpoint_), request));
}

sdk::Expected<models::VeskConnectorConfigResponse> apiClient::CreateVeskSourceConfig(
    const models::VeskConnectorConfigRequest& request) {
  // Same as the sink operation, but with the source path.
  return strict<models::VeskConnectorConfigResponse>(
      NewRequest("POST", postVeskSourceConfigEndpoint(endpoint_), request));
}

}  // namespace orvel::api
