/*
 * Decodes the controller's JSON objects into ServiceInstance, Credentials and KeyResource by
 * reading each named field in turn and returning the status that Fields collects. A key's
 * credentials are decoded through the Credentials overload when its "credentials" field is read.
 */
#include "plugin/api/public/rc_records.h"

#include "sdk/json/json.h"

namespace orvel::api {

using sdk::json::Decode;
using sdk::json::Fields;

sdk::Status Decode(const nlohmann::json& value, ServiceInstance& out) {
  return Fields(value)
      .Read("guid", out.GUID)
      .Read("name", out.Name)
      .Read("resource_id", out.ResourceID)
      .Read("state", out.State)
      .status();
}

sdk::Status Decode(const nlohmann::json& value, Credentials& out) {
  return Fields(value)
      .Read("apikey", out.APIKey)
      .Read("instance_id", out.InstanceID)
      .Read("kafka_admin_url", out.KafkaAdminURL)
      .status();
}

sdk::Status Decode(const nlohmann::json& value, KeyResource& out) {
  return Fields(value)
      .Read("id", out.ID)
      .Read("name", out.Name)
      .Read("credentials", out.Credentials)
      .status();
}

}  // namespace orvel::api
