// Records of the cluster, broker and entity configuration resources of the admin API.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/models/common.h"

namespace orvel::models {

// One broker in a cluster description.
struct Broker {
  std::int64_t Id = 0;
  std::string Host;
  std::int64_t Port = 0;
  std::string Rack;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &Broker::Id}, Field{"host", &Broker::Host},
                      Field{"port", &Broker::Port}, Field{"rack", &Broker::Rack, kOmitEmpty}};
  }
};

struct ClusterDetail {
  std::string Id;
  Broker Controller;
  std::vector<Broker> Brokers;
  std::vector<ConfigDetail> Configs;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &ClusterDetail::Id, kOmitEmpty},
                      Field{"controller", &ClusterDetail::Controller},
                      Field{"brokers", &ClusterDetail::Brokers, kOmitEmpty},
                      Field{"configs", &ClusterDetail::Configs, kOmitEmpty}};
  }
};

struct BrokerDetail {
  std::int64_t Id = 0;
  std::string Host;
  std::int64_t Port = 0;
  std::string Rack;
  std::vector<ConfigDetail> Configs;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &BrokerDetail::Id}, Field{"host", &BrokerDetail::Host},
                      Field{"port", &BrokerDetail::Port},
                      Field{"rack", &BrokerDetail::Rack, kOmitEmpty},
                      Field{"configs", &BrokerDetail::Configs, kOmitEmpty}};
  }
};

// The body of a change of the cluster defaults or of one broker's configuration.
struct ConfigsUpdate {
  std::vector<ConfigUpdateDetail> Configs;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"configs", &ConfigsUpdate::Configs, kOmitEmpty}};
  }
};

using ClusterConfigsUpdate = ConfigsUpdate;
using BrokerConfigsUpdate = ConfigsUpdate;

// One quota of a client or user.
struct EntityConfigDetail {
  std::string Name;
  std::string Value;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &EntityConfigDetail::Name},
                      Field{"value", &EntityConfigDetail::Value}};
  }
};

// One step of an entity path: the type ("users" or "clients") and the name, empty for the
// default user or client.
struct EntityPair {
  std::string Type;
  std::string Name;
};

}  // namespace orvel::models
