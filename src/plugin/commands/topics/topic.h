// `ov topic`: shows one topic.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `topic` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetTopicCommand(std::string_view ns, std::string_view cliName);

// Prints a topic's summary, its partitions with their replicas, and its configuration
// overrides.
class Topic : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
