// `ov topic-create`: creates a topic.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `topic-create` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetTopicCreateCommand(std::string_view ns, std::string_view cliName);

// Creates a topic with the given partitions, replication factor and configuration.
class TopicCreate : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
