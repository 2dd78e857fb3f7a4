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

}  // namespace orvel::models
