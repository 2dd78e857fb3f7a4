// The records that the admin API client's interface takes and gives, declared without their
// fields: a file that only passes them on compiles none of the field tables. A file that reads
// or fills one includes its resource group's header (plugin/models/<group>.h). The lists that
// the interface names are defined here, once.
#pragma once

#include <string>
#include <vector>

namespace orvel::models {

struct APIError;
struct Status;
struct ConfigDetail;
struct ConfigUpdateDetail;

// Cluster, broker and entity configuration (cluster.h).
struct ClusterDetail;
struct BrokerDetail;
struct EntityConfigDetail;
struct EntityPair;
// The cluster configuration answers with the cluster description; only its Configs matter.
using ClusterConfigs = ClusterDetail;
using BrokerConfigs = std::vector<ConfigDetail>;
using EntityConfigs = std::vector<EntityConfigDetail>;
// A user, a client, or a user and a client (the user first).
using EntityPath = std::vector<EntityPair>;

// Topics (topics.h).
struct PartitionSummary;
struct TopicDetail;
struct ReplicaAssignment;
struct DeleteRecord;
using Topics = std::vector<std::string>;

// Consumer groups (groups.h).
struct GroupDetail;
struct GroupOffsetResult;
using Groups = std::vector<std::string>;
using GroupOffsetResults = std::vector<GroupOffsetResult>;

// Geo-replication (geo.h).
struct GeoReplicatorDetail;
struct GeoClusterDetail;
struct GeoClusterApiKeyResp;
// Destination cluster IDs.
using GeoClusters = std::vector<std::string>;
using GeoReplicators = std::vector<GeoReplicatorDetail>;

// Access management (iam.h).
struct IAMServiceIDsResponse;
struct IAMServiceIDDetail;
struct IAMServicePolicy;
struct IAMServiceAPIKeysResponse;
struct IAMServiceAPIKeyDetail;
struct Team;
struct TeamResource;

// Schema registry (schemas.h).
struct NewSchema;

// Connector configurations (connectors.h).
struct VeskConnectorConfigRequest;
struct VeskConnectorConfigResponse;

}  // namespace orvel::models
