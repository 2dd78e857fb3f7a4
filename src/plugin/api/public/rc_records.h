// Records of the account's resource controller: service instances and their service keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/error.h"
#include "sdk/json/json.h"

namespace orvel::api {

struct ServiceInstance {
  std::string GUID;
  std::string Name;
  std::string ResourceID;  // catalog resource ID of the service type
  std::string State;
};

struct Credentials {
  std::string APIKey;
  std::string InstanceID;     // GUID of the instance the key belongs to
  std::string KafkaAdminURL;  // one address, or several separated by commas
};

struct KeyResource {
  std::string ID;
  std::string Name;
  api::Credentials Credentials;
};

// One page of a listing, instances or keys alike.
template <class T>
struct ResourcePage {
  std::int64_t RowCount = 0;
  std::string NextUrl;  // empty when the controller sent null or nothing
  std::vector<T> Resources;
};

sdk::Status Decode(const nlohmann::json& value, ServiceInstance& out);
sdk::Status Decode(const nlohmann::json& value, Credentials& out);
sdk::Status Decode(const nlohmann::json& value, KeyResource& out);

template <class T>
sdk::Status Decode(const nlohmann::json& value, ResourcePage<T>& out) {
  return sdk::json::Fields(value)
      .Read("rows_count", out.RowCount)
      .Read("next_url", out.NextUrl)
      .Read("resources", out.Resources)
      .status();
}

}  // namespace orvel::api
