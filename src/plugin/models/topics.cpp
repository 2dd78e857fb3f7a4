/*
 * Builds request bodies from the topic, configuration and consumer-group records and fills those
 * records from answers. Each ToJSON writes into an ordered_json, so keys come out in the order the
 * function adds them, and leaves out empty strings, zeros and false through PutIf and empty lists
 * through explicit checks; nested lists go through Array, which calls the element's own ToJSON.
 * Each Decode chains Fields(value).Read calls, one per key, into the matching member and returns
 * the chain's status.
 */
#include "plugin/models/topics.h"

#include "sdk/json/json.h"

namespace orvel::models {
namespace {

using Json = nlohmann::ordered_json;
using sdk::json::Fields;

// Writes the key only for a non-empty string; a bare string literal argument would bind to the
// bool overload, since the pointer-to-bool conversion wins over building a std::string.
void PutIf(Json& j, const char* key, const std::string& v) {
  if (!v.empty()) j[key] = v;
}
// Zero means unset: a count or id of 0 is never written by this overload.
void PutIf(Json& j, const char* key, std::int64_t v) {
  if (v != 0) j[key] = v;
}
// Only true is written; false leaves the key absent rather than sending false.
void PutIf(Json& j, const char* key, bool v) {
  if (v) j[key] = true;
}

// Maps each element through the ToJSON overload for T; callers test for emptiness first, so an
// empty list yields no key at all rather than [].
template <class T>
Json Array(const std::vector<T>& items) {
  Json a = Json::array();
  for (const T& item : items) a.push_back(ToJSON(item));
  return a;
}

}  // namespace

// Every key is optional: Name "a", Value "" and IsDefault true give
// {"name":"a","is_default":true}.
Json ToJSON(const ConfigDetail& c) {
  Json j = Json::object();
  PutIf(j, "name", c.Name);
  PutIf(j, "value", c.Value);
  PutIf(j, "source", c.Source);
  PutIf(j, "is_default", c.IsDefault);
  PutIf(j, "is_sensitive", c.IsSensitive);
  PutIf(j, "is_read_only", c.IsReadOnly);
  return j;
}

sdk::Status Decode(const nlohmann::json& value, ConfigDetail& out) {
  return Fields(value)
      .Read("name", out.Name)
      .Read("value", out.Value)
      .Read("source", out.Source)
      .Read("is_default", out.IsDefault)
      .Read("is_sensitive", out.IsSensitive)
      .Read("is_read_only", out.IsReadOnly)
      .status();
}

// The name is always written, even when empty; value and reset_to_default only when set.
Json ToJSON(const ConfigUpdateDetail& c) {
  Json j = {{"name", c.Name}};
  PutIf(j, "value", c.Value);
  PutIf(j, "reset_to_default", c.ResetToDefault);
  return j;
}

// All five keys are written as they stand, a leader of 0 included.
Json ToJSON(const PartitionSummary& p) {
  return {{"topic_name", p.TopicName},
          {"partition_id", p.PartitionId},
          {"leader", p.Leader},
          {"replicas", p.Replicas},
          {"inSyncReplicas", p.InSyncReplicas}};
}

sdk::Status Decode(const nlohmann::json& value, PartitionSummary& out) {
  return Fields(value)
      .Read("topic_name", out.TopicName)
      .Read("partition_id", out.PartitionId)
      .Read("leader", out.Leader)
      .Read("replicas", out.Replicas)
      .Read("inSyncReplicas", out.InSyncReplicas)
      .status();
}

Json ToJSON(const TopicDetail& t) {
  Json j = {{"name", t.Name}};
  PutIf(j, "is_internal", t.IsInternal);
  PutIf(j, "partition_count", t.PartitionCount);
  PutIf(j, "replication_factor", t.ReplicationFactor);
  if (!t.PartitionSummaries.empty()) j["partition_summaries"] = Array(t.PartitionSummaries);
  if (!t.Configs.empty()) j["configs"] = Array(t.Configs);
  return j;
}

sdk::Status Decode(const nlohmann::json& value, TopicDetail& out) {
  return Fields(value)
      .Read("name", out.Name)
      .Read("is_internal", out.IsInternal)
      .Read("partition_count", out.PartitionCount)
      .Read("replication_factor", out.ReplicationFactor)
      .Read("partition_summaries", out.PartitionSummaries)
      .Read("configs", out.Configs)
      .status();
}

Json ToJSON(const ReplicaAssignment& r) {
  // An empty optional becomes null, while an engaged empty vector becomes []: the two reach the
  // server differently.
  Json replicas = r.Brokers.Replicas ? Json(*r.Brokers.Replicas) : Json(nullptr);
  return {{"id", r.PartitionId},
          {"brokers", {{"leader", r.Brokers.Leader}, {"replicas", replicas}}}};
}

Json ToJSON(const TopicUpdate& u) {
  Json j = Json::object();
  // A PartitionCount of 0 leaves out new_total_partition_count; with no assignments or configs
  // either, the body is {}.
  PutIf(j, "new_total_partition_count", u.PartitionCount);
  if (!u.ReplicaAssignments.empty()) j["replica_assignments"] = Array(u.ReplicaAssignments);
  if (!u.Configs.empty()) j["configs"] = Array(u.Configs);
  return j;
}

Json ToJSON(const TopicDeleteRecords& d) {
  Json j = Json::object();
  // No records gives {} without the records_to_delete key; one record for partition 2 before
  // offset 100 gives {"records_to_delete":[{"partition":2,"before_offset":100}]}.
  if (d.RecordsToDelete.empty()) return j;
  Json records = Json::array();
  for (const DeleteRecord& r : d.RecordsToDelete) {
    records.push_back({{"partition", r.Partition}, {"before_offset", r.BeforeOffset}});
  }
  j["records_to_delete"] = records;
  return j;
}

sdk::Status Decode(const nlohmann::json& value, Assignment& out) {
  return Fields(value).Read("topic", out.Topic).Read("partition", out.Partition).status();
}

sdk::Status Decode(const nlohmann::json& value, Member& out) {
  return Fields(value)
      .Read("consumer_id", out.ConsumerId)
      .Read("client_id", out.ClientId)
      .Read("host", out.Host)
      .Read("assignments", out.Assignments)
      .status();
}

sdk::Status Decode(const nlohmann::json& value, Offset& out) {
  return Fields(value)
      .Read("topic", out.Topic)
      .Read("partition", out.Partition)
      .Read("current_offset", out.CurrentOffset)
      .Read("end_offset", out.EndOffset)
      .status();
}

sdk::Status Decode(const nlohmann::json& value, GroupDetail& out) {
  return Fields(value)
      .Read("group_id", out.GroupId)
      .Read("state", out.State)
      .Read("members", out.Members)
      .Read("offsets", out.Offsets)
      .status();
}

// Every key is optional; with Execute false the body has no execute key at all.
Json ToJSON(const GroupOffsetUpdate& u) {
  Json j = Json::object();
  PutIf(j, "topic", u.Topic);
  PutIf(j, "mode", u.Mode);
  PutIf(j, "value", u.Value);
  PutIf(j, "execute", u.Execute);
  return j;
}

sdk::Status Decode(const nlohmann::json& value, GroupOffsetResult& out) {
  return Fields(value)
      .Read("topic", out.Topic)
      .Read("partition", out.Partition)
      .Read("offset", out.Offset)
      .status();
}

}  // namespace orvel::models
