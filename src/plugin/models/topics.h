// Records of the topic and consumer-group resources of the admin API. ToJSON writes the keys
// in declaration order and leaves out what is documented as omitted when empty; Decode
// matches keys without regard to case and ignores unknown ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace orvel::models {

using Topics = std::vector<std::string>;
using Groups = std::vector<std::string>;

// A configuration entry as the server reports it; also an element of the create body.
struct ConfigDetail {
  std::string Name;    // omitted when empty
  std::string Value;   // omitted when empty
  std::string Source;  // omitted when empty
  bool IsDefault = false;
  bool IsSensitive = false;
  bool IsReadOnly = false;
};
nlohmann::ordered_json ToJSON(const ConfigDetail& c);
sdk::Status Decode(const nlohmann::json& value, ConfigDetail& out);

// A requested change of one configuration entry.
struct ConfigUpdateDetail {
  std::string Name;   // always written
  std::string Value;  // omitted when empty
  bool ResetToDefault = false;
};
nlohmann::ordered_json ToJSON(const ConfigUpdateDetail& c);

struct PartitionSummary {
  std::string TopicName;
  std::int64_t PartitionId = 0;
  std::int64_t Leader = 0;
  std::vector<std::int64_t> Replicas;
  std::vector<std::int64_t> InSyncReplicas;  // key "inSyncReplicas"
};
nlohmann::ordered_json ToJSON(const PartitionSummary& p);
sdk::Status Decode(const nlohmann::json& value, PartitionSummary& out);

// Topic details; also the body of topic creation.
struct TopicDetail {
  std::string Name;  // always written
  bool IsInternal = false;
  std::int64_t PartitionCount = 0;
  std::int64_t ReplicationFactor = 0;
  std::vector<PartitionSummary> PartitionSummaries;
  std::vector<ConfigDetail> Configs;
};
nlohmann::ordered_json ToJSON(const TopicDetail& t);
sdk::Status Decode(const nlohmann::json& value, TopicDetail& out);

struct ReplicaBrokers {
  std::int64_t Leader = 0;
  std::optional<std::vector<std::int64_t>> Replicas;  // null when absent
};

struct ReplicaAssignment {
  std::int64_t PartitionId = 0;  // key "id"
  ReplicaBrokers Brokers;
};
nlohmann::ordered_json ToJSON(const ReplicaAssignment& r);

// Body of both topic changes.
struct TopicUpdate {
  std::int64_t PartitionCount = 0;  // key "new_total_partition_count"
  std::vector<ReplicaAssignment> ReplicaAssignments;
  std::vector<ConfigUpdateDetail> Configs;
};
nlohmann::ordered_json ToJSON(const TopicUpdate& u);

struct DeleteRecord {
  std::int64_t Partition = 0;
  std::int64_t BeforeOffset = 0;
};

struct TopicDeleteRecords {
  std::vector<DeleteRecord> RecordsToDelete;
};
nlohmann::ordered_json ToJSON(const TopicDeleteRecords& d);

struct Assignment {
  std::string Topic;
  std::int64_t Partition = 0;
};
sdk::Status Decode(const nlohmann::json& value, Assignment& out);

struct Member {
  std::string ConsumerId;
  std::string ClientId;
  std::string Host;
  std::vector<Assignment> Assignments;
};
sdk::Status Decode(const nlohmann::json& value, Member& out);

struct Offset {
  std::string Topic;
  std::int64_t Partition = 0;
  std::int64_t CurrentOffset = 0;
  std::int64_t EndOffset = 0;
};
sdk::Status Decode(const nlohmann::json& value, Offset& out);

struct GroupDetail {
  std::string GroupId;
  std::string State;
  std::vector<Member> Members;
  std::vector<Offset> Offsets;
};
sdk::Status Decode(const nlohmann::json& value, GroupDetail& out);

// Body of an offset reset; every key omitted when empty or false.
struct GroupOffsetUpdate {
  std::string Topic;
  std::string Mode;
  std::string Value;
  bool Execute = false;
};
nlohmann::ordered_json ToJSON(const GroupOffsetUpdate& u);

struct GroupOffsetResult {
  std::string Topic;
  std::int64_t Partition = 0;
  std::int64_t Offset = 0;
};
sdk::Status Decode(const nlohmann::json& value, GroupOffsetResult& out);

using GroupOffsetResults = std::vector<GroupOffsetResult>;

}  // namespace orvel::models
