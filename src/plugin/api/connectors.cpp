// Connector configuration operations of the admin API client.
#include "plugin/api/client.h"

namespace orvel::api {
namespace {

std::string postVeskSinkConfigEndpoint(const std::string& endpoint) {
  return endpoint + "/admin/connectors/vesksink";
}
std::string postVeskSourceConfigEndpoint(const std::string& endpoint) {
  return endpoint + "/admin/connectors/vesksource";
}

sdk::Expected<models::VeskConnectorConfigResponse> configOf(
    const sdk::Expected<Fetched<models::VeskConnectorConfigResponse>>& got) {
  if (!got) return got.error();
  return got->Record;
}

}  // namespace

sdk::Expected<models::VeskConnectorConfigResponse> apiClient::CreateVeskSinkConfig(
    const models::VeskConnectorConfigRequest& request) {
  return configOf(fetch<models::VeskConnectorConfigResponse>(
      NewRequest("POST", postVeskSinkConfigEndpoint(endpoint_), request), false));
}

sdk::Expected<models::VeskConnectorConfigResponse> apiClient::CreateVeskSourceConfig(
    const models::VeskConnectorConfigRequest& request) {
  return configOf(fetch<models::VeskConnectorConfigResponse>(
      NewRequest("POST", postVeskSourceConfigEndpoint(endpoint_), request), false));
}

}  // namespace orvel::api
