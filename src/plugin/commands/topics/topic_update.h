// `ov topic-update`: sets or resets configuration entries of a topic.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `topic-update` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetTopicUpdateCommand(std::string_view ns, std::string_view cliName);

// Sets or resets (--default) configuration entries of a topic.
class TopicUpdate : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
