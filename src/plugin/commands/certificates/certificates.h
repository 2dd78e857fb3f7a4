// `ov certificates`: downloads the cluster's TLS certificate.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `certificates` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetCertificatesCommand(std::string_view ns, std::string_view cliName);

class Certificates : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);

 private:
  std::optional<std::filesystem::path> targetPath();
  bool overwriteConfirmed(const std::filesystem::path& path);
};

}  // namespace orvel
