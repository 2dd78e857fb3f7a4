/*
 * Checks a Vesk connector request for the details both connector kinds need, reporting message ids
 * rather than texts.
 */
#include "plugin/models/connectors.h"

namespace orvel::models {

// Each empty string counts as missing; a request with all four filled gives an empty vector.
std::vector<std::string> VeskConnectorConfigRequest::ValidateCommonVeskConnectorDetails() const {
  std::vector<std::string> missing;
  if (VeskQM.empty()) missing.push_back("CONNECTOR_VESK_QUEUE_MANAGER_NOT_SPECIFIED");
  if (VeskConnectionName.empty()) missing.push_back("CONNECTOR_VESK_CONNECTION_NAME_NOT_SPECIFIED");
  if (VeskChannel.empty()) missing.push_back("CONNECTOR_VESK_CHANNEL_NOT_SPECIFIED");
  if (VeskQueue.empty()) missing.push_back("CONNECTOR_VESK_QUEUE_SPECIFIED");
  return missing;
}

}  // namespace orvel::models
