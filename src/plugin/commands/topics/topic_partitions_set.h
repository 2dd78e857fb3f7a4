// `ov topic-partitions-set`: sets the partition count of a topic.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/commands/command.h"
#include "sdk/error.h"

namespace orvel {

// The definition of `topic-partitions-set` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetTopicPartitionSetCommand(std::string_view ns,
                                                        std::string_view cliName);

// Raises the partition count of a topic, optionally placing the new partitions' replicas.
class TopicPartitionSet : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

// The `--replica-assignment` texts ("PARTITION=BROKER[:BROKER]*", ";" between assignments) as
// partition ID to broker IDs, the first being the wanted leader; a later assignment of a
// partition replaces an earlier one.
sdk::Expected<std::map<std::int64_t, std::vector<std::int64_t>>> parseReplicaAssignments(
    const std::vector<std::string>& assignments);

}  // namespace orvel
