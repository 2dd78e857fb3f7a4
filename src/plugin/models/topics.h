// Records of the topic resources of the admin API.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/models/common.h"

namespace orvel::models {

// Partition layout of a topic; no key is omitted, so leader 0 and empty replica lists are still
// written.
struct PartitionSummary {
  std::string TopicName;
  std::int64_t PartitionId = 0;
  std::int64_t Leader = 0;
  std::vector<std::int64_t> Replicas;
  std::vector<std::int64_t> InSyncReplicas;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"topic_name", &PartitionSummary::TopicName},
                      Field{"partition_id", &PartitionSummary::PartitionId},
                      Field{"leader", &PartitionSummary::Leader},
                      Field{"replicas", &PartitionSummary::Replicas},
                      Field{"inSyncReplicas", &PartitionSummary::InSyncReplicas}};
  }
};

// Topic details; also the body of topic creation.
struct TopicDetail {
  // Name is the one key always written; the other keys drop out when false, zero or empty.
  std::string Name;
  bool IsInternal = false;
  std::int64_t PartitionCount = 0;
  std::int64_t ReplicationFactor = 0;
  sdk::json::Stream<PartitionSummary> PartitionSummaries;
  std::vector<ConfigDetail> Configs;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &TopicDetail::Name},
                      Field{"is_internal", &TopicDetail::IsInternal, kOmitEmpty},
                      Field{"partition_count", &TopicDetail::PartitionCount, kOmitEmpty},
                      Field{"replication_factor", &TopicDetail::ReplicationFactor, kOmitEmpty},
                      Field{"partition_summaries", &TopicDetail::PartitionSummaries, kOmitEmpty},
                      Field{"configs", &TopicDetail::Configs, kOmitEmpty}};
  }
};

struct ReplicaBrokers {
  std::int64_t Leader = 0;
  // Optional so that a body can carry null here in place of a list.
  std::optional<std::vector<std::int64_t>> Replicas;  // null when absent

  static constexpr auto JSONFields() {
    return std::tuple{Field{"leader", &ReplicaBrokers::Leader},
                      Field{"replicas", &ReplicaBrokers::Replicas}};
  }
};

// The partition's number goes out under the key id.
struct ReplicaAssignment {
  std::int64_t PartitionId = 0;
  ReplicaBrokers Brokers;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &ReplicaAssignment::PartitionId},
                      Field{"brokers", &ReplicaAssignment::Brokers}};
  }
};

// Body of both topic changes.
struct TopicUpdate {
  // A new total, not an increment: a topic of 3 partitions grown by 3 sends 6, and 0 omits the
  // key.
  std::int64_t PartitionCount = 0;
  std::vector<ReplicaAssignment> ReplicaAssignments;
  std::vector<ConfigUpdateDetail> Configs;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"new_total_partition_count", &TopicUpdate::PartitionCount, kOmitEmpty},
                      Field{"replica_assignments", &TopicUpdate::ReplicaAssignments, kOmitEmpty},
                      Field{"configs", &TopicUpdate::Configs, kOmitEmpty}};
  }
};

// One partition with the offset under before_offset; both keys are always written.
struct DeleteRecord {
  std::int64_t Partition = 0;
  std::int64_t BeforeOffset = 0;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"partition", &DeleteRecord::Partition},
                      Field{"before_offset", &DeleteRecord::BeforeOffset}};
  }
};

struct TopicDeleteRecords {
  // With kOmitEmpty an empty list yields no records_to_delete key.
  std::vector<DeleteRecord> RecordsToDelete;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"records_to_delete", &TopicDeleteRecords::RecordsToDelete, kOmitEmpty}};
  }
};

}  // namespace orvel::models
