// `ov topic-delete`: deletes a topic.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `topic-delete` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetTopicDeleteCommand(std::string_view ns, std::string_view cliName);

// Deletes a topic, after confirmation.
class TopicDelete : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
