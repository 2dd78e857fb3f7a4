// Topic operations of the admin API client.
#include "plugin/api/api_client.h"

#include "plugin/models/topics.h"
#include "sdk/rest/url.h"

namespace orvel::api {
namespace {

// Each topic address extends this collection, and topic names are path-escaped so that each stays
// one segment.
std::string getTopicsEndpoint(const std::string& endpoint) { return endpoint + "/admin/topics"; }
std::string getTopicEndpoint(const std::string& endpoint, const std::string& name) {
  return getTopicsEndpoint(endpoint) + "/" + sdk::rest::PathEscape(name);
}
// Records are deleted by a DELETE on the topic's /records sub-address, not on the topic itself.
std::string getTopicDeleteRecordsEndpoint(const std::string& endpoint, const std::string& name) {
  return getTopicEndpoint(endpoint, name) + "/records";
}
// The mode=cli query is written into the address itself rather than into the request's query map.
std::string getPublicTopicEndpoint(const std::string& endpoint, const std::string& name) {
  return getTopicEndpoint(endpoint, name) + "?mode=cli";
}
// The ui address sits in its own tree, outside /admin/topics.
std::string getUiTopicEndpoint(const std::string& endpoint, const std::string& name) {
  return endpoint + "/ui/topics/" + sdk::rest::PathEscape(name);
}

}  // namespace

// std::map visits partitions in ascending order, so the output is sorted. The first broker becomes
// the leader and the rest the replicas: {0: [3, 1, 2]} gives partition 0 with leader 3 and
// replicas 1 and 2.
std::vector<models::ReplicaAssignment> GetReplicaAssignments(
    const std::map<std::int64_t, std::vector<std::int64_t>>& assignments) {
  std::vector<models::ReplicaAssignment> out;
  for (const auto& [partition, brokers] : assignments) {
    models::ReplicaAssignment a;
    a.PartitionId = partition;
    if (!brokers.empty()) {
      a.Brokers.Leader = brokers.front();
      // Replicas is set to the brokers after the leader, an empty list when there is only one; an
      // empty broker list leaves both leader and replicas unset.
      a.Brokers.Replicas.emplace(brokers.begin() + 1, brokers.end());
    }
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<models::DeleteRecord> GetSortedPartitionOffsets(
    const std::map<std::int64_t, std::int64_t>& offsets) {
  std::vector<models::DeleteRecord> out;
  // One record per partition, in ascending partition order because the map is ordered.
  for (const auto& [partition, offset] : offsets) out.push_back({partition, offset});
  return out;
}

sdk::Expected<Page<models::Topics>> apiClient::Topics(bool json, bool includeInternal,
                                                      const std::string& filter,
                                                      std::int64_t page) {
  sdk::rest::Request r = NewRequest("GET", getTopicsEndpoint(endpoint_));
  // Filter and include_internal are added only when they are set, so "false" is never sent;
  // mode=cli is always sent.
  if (!filter.empty()) r.query["topic_filter"] = {filter};
  if (includeInternal) r.query["include_internal"] = {"true"};
  r.query["mode"] = {"cli"};
  return list<models::Topics>(std::move(r), json, page);
}

sdk::Expected<Fetched<models::TopicDetail>> apiClient::GetTopic(
    const std::string& name, bool json,
    std::function<void(models::PartitionSummary&&)> eachPartition) {
  // Mode "cli" reads the admin address with mode=cli; every other mode reads the ui address.
  std::string url = mode_ == "cli" ? getPublicTopicEndpoint(endpoint_, name)
                                   : getUiTopicEndpoint(endpoint_, name);
  models::TopicDetail record;
  // The callback goes onto the record before fetch decodes into it, so it is in place while
  // partitions are read.
  record.PartitionSummaries.each = std::move(eachPartition);
  return fetch(NewRequest("GET", url), json, std::move(record));
}

sdk::Status apiClient::CreateTopic(const std::string& name, std::int64_t partitions,
                                   std::int64_t replicationFactor, const ConfigMap& configs) {
  models::TopicDetail body;
  body.Name = name;
  body.PartitionCount = partitions;
  body.ReplicationFactor = replicationFactor;
  // Configs go into the body through GetSortedConfigDetails, not in the map's own form.
  body.Configs = GetSortedConfigDetails(configs);
  return send(NewRequest("POST", getTopicsEndpoint(endpoint_), body));
}

sdk::Status apiClient::UpdateTopic(const std::string& name, const ConfigMap& configs,
                                   bool resetToDefault) {
  models::TopicUpdate body;
  // resetToDefault is passed on to the conversion of the configs; the PATCH carries only configs.
  body.Configs = GetSortedConfigUpdateDetails(configs, resetToDefault);
  return send(NewRequest("PATCH", getTopicEndpoint(endpoint_, name), body));
}

sdk::Status apiClient::SetTopicPartitions(
    const std::string& name, std::int64_t partitionCount,
    const std::optional<std::map<std::int64_t, std::vector<std::int64_t>>>& assignments) {
  models::TopicUpdate body;
  body.PartitionCount = partitionCount;
  // An absent or empty map sends only the new partition count.
  if (assignments && !assignments->empty()) {
    body.ReplicaAssignments = GetReplicaAssignments(*assignments);
  }
  return send(NewRequest("PATCH", getTopicEndpoint(endpoint_, name), body));
}

sdk::Status apiClient::DeleteRecordsTopic(const std::string& name,
                                          const std::map<std::int64_t, std::int64_t>& offsets) {
  models::TopicDeleteRecords body;
  // The offsets become one delete record per partition, in ascending partition order.
  body.RecordsToDelete = GetSortedPartitionOffsets(offsets);
  return send(NewRequest("DELETE", getTopicDeleteRecordsEndpoint(endpoint_, name), body));
}

sdk::Status apiClient::DeleteTopic(const std::string& name) {
  return send(NewRequest("DELETE", getTopicEndpoint(endpoint_, name)));
}

}  // namespace orvel::api
