// `ov topic-delete-records`: deletes records of a topic below given offsets.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/commands/command.h"
#include "sdk/error.h"

namespace orvel {

// The definition of `topic-delete-records` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetTopicDeleteRecordsCommand(std::string_view ns,
                                                         std::string_view cliName);

// Deletes the records of chosen partitions below given offsets, after confirmation.
class TopicDeleteRecords : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

// The `--partition-offset` texts ("PARTITION:OFFSET", ";" between pairs) as partition ID to
// offset; none at all is an error too. The error text is ready to print.
sdk::Expected<std::map<std::int64_t, std::int64_t>> parsePartitionOffsets(
    const std::vector<std::string>& partitionOffsets);

}  // namespace orvel
