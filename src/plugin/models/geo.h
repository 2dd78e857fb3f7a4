// Records of the geo-replication resources of the admin API: destination clusters and the
// geo-replicators that copy topics to them.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "plugin/models/common.h"

namespace orvel::models {

struct GeoReplicatorDetail {
  std::string Name;
  std::string Status;
  std::string OriginBootstrapServers;
  std::string OriginTopicName;
  std::string DestinationTopicName;

  static constexpr auto JSONFields() {
    return std::tuple{
        Field{"name", &GeoReplicatorDetail::Name, kOmitEmpty},
        Field{"status", &GeoReplicatorDetail::Status, kOmitEmpty},
        Field{"origin_bootstrap_servers", &GeoReplicatorDetail::OriginBootstrapServers, kOmitEmpty},
        Field{"origin_topic_name", &GeoReplicatorDetail::OriginTopicName, kOmitEmpty},
        Field{"destination_topic_name", &GeoReplicatorDetail::DestinationTopicName, kOmitEmpty}};
  }
};

struct GeoClusterDetail {
  std::string Name;
  std::string Id;
  std::string ApiAddress;
  bool SkipSslValidation = false;
  std::vector<GeoReplicatorDetail> GeoReplicators;

  static constexpr auto JSONFields() {
    return std::tuple{
        Field{"name", &GeoClusterDetail::Name, kOmitEmpty},
        Field{"id", &GeoClusterDetail::Id, kOmitEmpty},
        Field{"api_address", &GeoClusterDetail::ApiAddress, kOmitEmpty},
        Field{"skip_ssl_validation", &GeoClusterDetail::SkipSslValidation, kOmitEmpty},
        Field{"georeplicators", &GeoClusterDetail::GeoReplicators, kOmitEmpty}};
  }
};

// Body of adding a destination cluster.
struct GeoClusterAdd {
  std::string Name;
  std::string ApiAddress;
  std::string ApiKey;
  bool SkipSslValidation = false;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &GeoClusterAdd::Name},
                      Field{"api_address", &GeoClusterAdd::ApiAddress},
                      Field{"api_key", &GeoClusterAdd::ApiKey},
                      Field{"skip_ssl_validation", &GeoClusterAdd::SkipSslValidation, kOmitEmpty}};
  }
};

// Body of the API-key request; an empty name lets the server choose the label.
struct GeoClusterApiKeyReq {
  std::string Name;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &GeoClusterApiKeyReq::Name}};
  }
};

struct GeoClusterApiKeyResp {
  std::string Name;
  std::string ApiAddress;
  std::string ApiKey;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &GeoClusterApiKeyResp::Name},
                      Field{"api_address", &GeoClusterApiKeyResp::ApiAddress},
                      Field{"api_key", &GeoClusterApiKeyResp::ApiKey}};
  }
};

struct GeoReplicatedTopic {
  std::string Name;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &GeoReplicatedTopic::Name}};
  }
};

// Body of creating geo-replicators; an empty prefix or offset mode leaves the server's default.
struct GeoReplicatorAdd {
  std::vector<GeoReplicatedTopic> Topics;
  std::string DestinationTopicPrefix;
  std::string InitialConsumerOffset;

  static constexpr auto JSONFields() {
    return std::tuple{
        Field{"topics", &GeoReplicatorAdd::Topics},
        Field{"georeplicated_topic_prefix", &GeoReplicatorAdd::DestinationTopicPrefix, kOmitEmpty},
        Field{"initial_consumer_offset", &GeoReplicatorAdd::InitialConsumerOffset, kOmitEmpty}};
  }
};

// Body of a geo-replicator's state change: "PAUSED", "RUNNING" or "RESTART".
struct GeoReplicatorStatus {
  std::string Status;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"status", &GeoReplicatorStatus::Status}};
  }
};

}  // namespace orvel::models
