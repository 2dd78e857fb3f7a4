// Records of the account's resource controller: service instances and their service keys.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "sdk/json/record.h"

namespace orvel::api {

using sdk::json::Field;

struct ServiceInstance {
  std::string GUID;
  std::string Name;
  std::string ResourceID;  // catalog resource ID of the service type
  std::string State;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"guid", &ServiceInstance::GUID}, Field{"name", &ServiceInstance::Name},
                      Field{"resource_id", &ServiceInstance::ResourceID},
                      Field{"state", &ServiceInstance::State}};
  }
};

struct Credentials {
  std::string APIKey;
  std::string InstanceID;     // GUID of the instance the key belongs to
  std::string KafkaAdminURL;  // one address, or several separated by commas

  static constexpr auto JSONFields() {
    return std::tuple{Field{"apikey", &Credentials::APIKey},
                      Field{"instance_id", &Credentials::InstanceID},
                      Field{"kafka_admin_url", &Credentials::KafkaAdminURL}};
  }
};

struct KeyResource {
  std::string ID;
  std::string Name;
  api::Credentials Credentials;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &KeyResource::ID}, Field{"name", &KeyResource::Name},
                      Field{"credentials", &KeyResource::Credentials}};
  }
};

// One page of a listing, instances or keys alike.
template <class T>
struct ResourcePage {
  std::int64_t RowCount = 0;
  std::string NextUrl;  // empty when the controller sent null or nothing
  std::vector<T> Resources;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"rows_count", &ResourcePage::RowCount},
                      Field{"next_url", &ResourcePage::NextUrl},
                      Field{"resources", &ResourcePage::Resources}};
  }
};

}  // namespace orvel::api
