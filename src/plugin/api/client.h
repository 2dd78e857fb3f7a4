// The admin API client: one operation per admin API request, each applying the same error
// precedence (the server's error body first, then the transport's error). The operations of
// each resource group live in their own file (api/<group>.cpp) with their path builders; the
// class that makes the requests is in api/api_client.h. The records are only declared here:
// a caller includes the models it reads or fills (plugin/models/<group>.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/declarations.h"
#include "sdk/error.h"

namespace sdk::rest {
class Client;
}  // namespace sdk::rest

namespace orvel::api {

// A read operation's answer: the record, or in raw JSON mode the body exactly as sent.
template <class T>
struct Fetched {
  T Record{};
  std::string JSON;
};

// One page of a list operation.
template <class T>
struct Page {
  T Items{};
  std::int64_t TotalPages = 1;
  std::string JSON;  // raw JSON mode
};

using ConfigMap = std::map<std::string, std::string>;

struct Result;  // api/common/result.h

class APIClient {
 public:
  virtual ~APIClient() = default;

  virtual sdk::Expected<models::Status> Status() = 0;

  // Cluster, broker and entity configuration (api/cluster.cpp).
  virtual sdk::Expected<Fetched<models::ClusterDetail>> GetCluster(bool json) = 0;
  virtual sdk::Expected<Fetched<models::ClusterConfigs>> GetClusterConfig(bool json) = 0;
  virtual sdk::Status UpdateClusterConfig(const ConfigMap& configs, bool resetToDefault) = 0;
  // The static configuration of every broker; the admin API restarts them all to apply it.
  virtual sdk::Status UpdateStaticClusterConfig(const ConfigMap& configs, bool resetToDefault) = 0;
  virtual sdk::Expected<Fetched<models::BrokerDetail>> GetBroker(std::int64_t id, bool json) = 0;
  virtual sdk::Expected<Fetched<models::BrokerConfigs>> GetBrokerConfig(std::int64_t id,
                                                                        const std::string& filter,
                                                                        bool verbose,
                                                                        bool json) = 0;
  virtual sdk::Status UpdateBrokerConfig(std::int64_t id, const ConfigMap& configs,
                                         bool resetToDefault) = 0;
  virtual sdk::Expected<Fetched<models::EntityConfigs>> GetEntityConfig(
      const models::EntityPath& path, bool json) = 0;
  virtual sdk::Status UpdateEntityConfig(const models::EntityPath& path, const ConfigMap& configs,
                                         bool resetToDefault) = 0;

  // Topics (api/topics.cpp).
  virtual sdk::Expected<Page<models::Topics>> Topics(bool json, bool includeInternal,
                                                     const std::string& filter,
                                                     std::int64_t page) = 0;
  // With `eachPartition`, partitions are handed to it as they are read and not kept.
  virtual sdk::Expected<Fetched<models::TopicDetail>> GetTopic(
      const std::string& name, bool json,
      std::function<void(models::PartitionSummary&&)> eachPartition) = 0;
  virtual sdk::Status CreateTopic(const std::string& name, std::int64_t partitions,
                                  std::int64_t replicationFactor, const ConfigMap& configs) = 0;
  virtual sdk::Status UpdateTopic(const std::string& name, const ConfigMap& configs,
                                  bool resetToDefault) = 0;
  // `assignments`: partition ID to broker IDs, the first being the leader; none to leave them.
  virtual sdk::Status SetTopicPartitions(
      const std::string& name, std::int64_t partitionCount,
      const std::optional<std::map<std::int64_t, std::vector<std::int64_t>>>& assignments) = 0;
  virtual sdk::Status DeleteRecordsTopic(const std::string& name,
                                         const std::map<std::int64_t, std::int64_t>& offsets) = 0;
  virtual sdk::Status DeleteTopic(const std::string& name) = 0;

  // Consumer groups (api/groups.cpp).
  virtual sdk::Expected<Page<models::Groups>> Groups(bool json, const std::string& filter,
                                                     std::int64_t page) = 0;
  virtual sdk::Expected<Fetched<models::GroupDetail>> GetGroup(const std::string& id,
                                                               bool json) = 0;
  virtual sdk::Expected<Fetched<models::GroupOffsetResults>> UpdateGroupOffsets(
      const std::string& id, const std::string& topic, const std::string& mode,
      const std::string& value, bool execute, bool json) = 0;
  virtual sdk::Status DeleteGroup(const std::string& id) = 0;

  // Geo-replication (api/geo.cpp).
  virtual sdk::Expected<Fetched<models::GeoClusters>> GeoClusters(bool json) = 0;
  virtual sdk::Expected<Fetched<models::GeoClusterDetail>> GetGeoCluster(const std::string& id,
                                                                         bool json) = 0;
  virtual sdk::Expected<Fetched<models::GeoClusterApiKeyResp>> GetGeoClusterApiKey(
      const std::string& name, bool json) = 0;
  // The record is the new destination's ID.
  virtual sdk::Expected<Fetched<std::string>> AddGeoCluster(const std::string& name,
                                                            const std::string& apiAddress,
                                                            const std::string& apiKey,
                                                            bool skipSslValidation, bool json) = 0;
  virtual sdk::Status RemoveGeoCluster(const std::string& id, bool force) = 0;
  // `topics` is comma-separated; every piece, empty ones too, is one topic.
  virtual sdk::Expected<Fetched<models::GeoReplicators>> CreateGeoReplicator(
      const std::string& destination, const std::string& topics, const std::string& prefix,
      const std::string& from, bool json) = 0;
  virtual sdk::Status UpdateGeoReplicatorStatus(const std::string& destination,
                                                const std::string& name,
                                                const std::string& status) = 0;
  virtual sdk::Status DeleteGeoReplicator(const std::string& destination,
                                          const std::string& name) = 0;
  // Access management on the private platform (api/iam.cpp). Every operation goes to `base`,
  // the platform's own address, not to the admin API.
  virtual sdk::Expected<models::IAMServiceIDsResponse> GetIAMServiceIDs(const std::string& base,
                                                                        const std::string& boundTo,
                                                                        std::int64_t page,
                                                                        std::int64_t pageSize) = 0;
  virtual sdk::Expected<models::IAMServiceIDDetail> GetIAMServiceID(const std::string& base,
                                                                    const std::string& uuid) = 0;
  virtual sdk::Expected<models::IAMServiceIDDetail> CreateIAMServiceID(
      const std::string& base, const std::string& name, const std::string& description,
      const std::string& boundTo) = 0;
  virtual sdk::Expected<std::vector<models::IAMServicePolicy>> GetIAMServicePolicies(
      const std::string& base, const std::string& ns, const std::string& uuid) = 0;
  // One role (by its lower-case name) on one resource of the release `serviceInstance`.
  virtual sdk::Expected<models::IAMServicePolicy> CreateIAMServicePolicy(
      const std::string& base, const std::string& region, const std::string& ns,
      const std::string& serviceInstance, const std::string& uuid, const std::string& resourceType,
      const std::string& resource, const std::string& role) = 0;
  virtual sdk::Expected<models::IAMServiceAPIKeysResponse> GetIAMServiceAPIKeys(
      const std::string& base, const std::string& boundTo, std::int64_t page,
      std::int64_t pageSize) = 0;
  virtual sdk::Expected<models::IAMServiceAPIKeyDetail> CreateIAMServiceAPIKey(
      const std::string& base, const std::string& name, const std::string& description,
      const std::string& boundTo) = 0;

  // Schema registry (api/schemas.cpp). Every outcome, errors included, is left in `result`,
  // whose Value the caller sets to what a successful answer is read into. `verify` has the
  // registry check the schema without storing it.
  virtual void CreateSchema(const models::NewSchema& schema, bool verify, Result& result) = 0;
  virtual void CreateSchemaVersion(const models::NewSchema& schema, bool verify,
                                   Result& result) = 0;
  // The schema list without a name, one schema's versions without a version, else the
  // definition of that version.
  virtual void ListSchemas(const std::string& name, const std::string& version, Result& result) = 0;
  // The whole schema without a version, else that version.
  virtual void DeleteSchema(const std::string& name, const std::string& version,
                            Result& result) = 0;

  // Certificates (api/certificates.cpp): the cluster's certificate as sent, a key store for
  // the format "jks" (any letter case) and PEM text otherwise.
  virtual sdk::Expected<std::string> GetCertificate(const std::string& format) = 0;

  // Connector configurations (api/connectors.cpp).
  virtual sdk::Expected<models::VeskConnectorConfigResponse> CreateVeskSinkConfig(
      const models::VeskConnectorConfigRequest& request) = 0;
  virtual sdk::Expected<models::VeskConnectorConfigResponse> CreateVeskSourceConfig(
      const models::VeskConnectorConfigRequest& request) = 0;
};

// The CRN that service IDs of the release `helmRelease` in `ns` are bound to.
std::string ReleaseCRN(const std::string& clusterName, const std::string& ns,
                       const std::string& helmRelease);
// The CRN of the role named `role` ("viewer", "editor", "operator"); empty for any other name.
std::string RoleCRN(const std::string& role);

// The identity management service's teams (api/iam.cpp), reached with `client`, which carries
// the platform's access token.
sdk::Expected<std::vector<models::Team>> GetTeams(sdk::rest::Client& client,
                                                  const std::string& base);
sdk::Status AddResourceToTeam(sdk::rest::Client& client, const std::string& base,
                              const std::string& teamID, const models::TeamResource& resource);

}  // namespace orvel::api
