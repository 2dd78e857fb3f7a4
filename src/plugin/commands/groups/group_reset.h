// `ov group-reset`: resets the committed offsets of a consumer group.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `group-reset` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGroupResetCommand(std::string_view ns, std::string_view cliName);

// Moves a group's committed offsets, or with the default answer only previews the move.
class GroupReset : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);

 private:
  std::optional<std::string> validMode(const sdk::cli::CommandLine& cli);
  bool previewsBeforeAsking() const;
  bool decideExecute(const std::string& group);
  bool confirmed(const std::string& group);
};

}  // namespace orvel
