// The admin API stand-in's state, and what its resource groups' route files share. Each
// group adds its routes in its own file (tools/adminapi/<group>.cpp) through Add<Group>Routes.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace adminapi {

constexpr int kBrokers = 3;
// Topics are made this old, their records spread over that time.
constexpr std::time_t kTopicAge = 7 * 24 * 3600;

struct Partition {
  std::int64_t leader = 0;
  std::vector<std::int64_t> replicas;
  std::int64_t start = 0, end = 0;
};

struct Topic {
  bool internal = false;
  std::int64_t replicationFactor = 3;
  std::vector<Partition> partitions;
  std::map<std::string, std::string> configs;  // overrides only
  std::time_t created = 0;
};

struct Member {
  std::string consumerId, clientId, host;
  std::vector<std::pair<std::string, std::int64_t>> assignments;
};

struct Group {
  std::vector<Member> members;
  std::map<std::pair<std::string, std::int64_t>, std::int64_t> offsets;  // committed
  std::string State() const { return members.empty() ? "Empty" : "Stable"; }
};

// A geo-replicator copies one origin topic to a destination cluster.
struct GeoReplicator {
  std::string status;  // "RUNNING" or "PAUSED"
  std::string originTopic, destinationTopic;
};

struct GeoCluster {
  std::string name, apiAddress;
  bool skipSslValidation = false;
  std::map<std::string, GeoReplicator> replicators;  // by name
};

struct SchemaVersion {
  std::int64_t id = 0;
  std::string name;  // the version text it was added with
  std::string definition;
  std::string date;  // "2019-03-05T14:07:09.123Z"
};

struct Schema {
  std::vector<SchemaVersion> versions;  // never empty: the last version goes with its schema
};

// An answer that ends a handler early: the service's error body with this status.
struct Reply {
  int status;
  std::string message;
};

// The instance the stand-in plays. Handlers run one at a time.
struct State {
  Options options;
  std::map<std::string, Topic> topics;
  std::map<std::string, Group> groups;
  std::set<std::int64_t> offlineBrokers;
  std::map<std::string, GeoCluster> geoClusters;  // destinations by ID
  std::int64_t geoClustersAdded = 0;              // numbers the IDs
  std::map<std::string, std::string> apiKeys;     // keys issued by this cluster, by label
  // Broker configuration by precedence: each broker's own dynamic values, the cluster-wide
  // dynamic defaults, the static configuration of every broker, the built-in defaults.
  std::map<std::int64_t, std::map<std::string, std::string>> brokerConfigs;
  std::map<std::string, std::string> clusterConfigs, staticConfigs;
  // Quotas by entity path: (type, name) pairs, the empty name for the default user or client.
  std::map<std::vector<std::pair<std::string, std::string>>, std::map<std::string, std::string>>
      entityConfigs;
  std::map<std::string, Schema> schemas;
  std::int64_t nextSchemaVersionId = 1;
  // Bodies of topics already shown, so that a benchmark times the client rather than the
  // stand-in building a large topic again; any change drops them.
  std::map<std::string, std::string> topicBodies;
  std::string certificatePem;  // made on first download

  void AddTopic(const std::string& name, std::int64_t partitions, std::int64_t replication,
                std::int64_t fill);
  static Partition NewPartition(const Topic& t, std::int64_t id, std::int64_t fill);
  Topic& FindTopic(const std::string& name);  // a 404 Reply when there is none
  Group& FindGroup(const std::string& id);
  // Names of one page, with the Link header announcing the others.
  void Paged(const httplib::Request& req, httplib::Response& res,
             std::vector<std::string> names) const;
};

// "orders*" matches by wildcard over the whole name; "/ord.+/" is a regular expression found
// anywhere in the name.
std::function<bool(const std::string&)> Matcher(const std::string& filter);
// The request's body, which must be a JSON object.
nlohmann::json ParseBody(const httplib::Request& req);

// A route's handler; a Reply it throws answers with the service's error body.
using Handler = std::function<void(State&, const httplib::Request&, httplib::Response&)>;

// Where a resource group's file adds its routes (patterns as httplib takes them).
class Routes {
 public:
  virtual ~Routes() = default;
  virtual void Get(const std::string& pattern, Handler handler) = 0;
  virtual void Post(const std::string& pattern, Handler handler) = 0;
  virtual void Patch(const std::string& pattern, Handler handler) = 0;
  virtual void Put(const std::string& pattern, Handler handler) = 0;
  virtual void Delete(const std::string& pattern, Handler handler) = 0;
};

// The resource groups' routes, one file each.
void AddTopicRoutes(Routes& routes);
void AddGroupRoutes(Routes& routes);
void AddGeoRoutes(Routes& routes);
void AddClusterRoutes(Routes& routes);
void AddSchemaRoutes(Routes& routes);
void AddCertificateRoutes(Routes& routes);
void AddConnectorRoutes(Routes& routes);

}  // namespace adminapi
