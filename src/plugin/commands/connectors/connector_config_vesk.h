// `ov connector-config-vesk-sink` and `ov connector-config-vesk-source`: generate the
// configuration of a Vesk connector in one direction. The two share their flags and steps
// and differ in a few details of their own.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// A flag of text given by its name and the catalog id of its usage.
struct TextFlagName {
  std::string_view name;
  std::string_view usageId;
};

// One direction: the command's name and catalog ids, the flags of its own details where they
// stand among the shared ones, and how its own details reach the request.
struct VeskConnector {
  std::string_view name;
  std::string_view descriptionId, usageId;
  TextFlagName maxTasks;
  TextFlagName topics;
  std::string_view builderFlag;  // after the queue flags
  TextFlagName own[2];           // after the converter flags; an empty name stands for none
  // Copies the direction's own details into the request; the catalog id of the topics'
  // "not specified" message when they are missing, else empty.
  std::string_view (*fill)(models::VeskConnectorConfigRequest& request,
                           const config::Config& settings);
  sdk::Expected<models::VeskConnectorConfigResponse> (api::APIClient::*generate)(
      const models::VeskConnectorConfigRequest& request);
};

extern const VeskConnector kVeskSink;
extern const VeskConnector kVeskSource;

// The definition of the direction's command (texts, flags, availability) for the mode of
// `cliName`.
sdk::cli::CommandDefinition VeskConnectorCommand(const VeskConnector& connector,
                                                 std::string_view ns, std::string_view cliName);

template <const VeskConnector& connector>
sdk::cli::CommandDefinition GetVeskConnectorCommand(std::string_view ns, std::string_view cliName) {
  return VeskConnectorCommand(connector, ns, cliName);
}

// Checks the details, asks the admin API for the configuration and delivers it.
void GenerateVeskConfig(sdk::terminal::UI& ui, api::APIClient& api,
                        const sdk::cli::CommandLine& cli, const config::Config& settings,
                        const VeskConnector& connector);

template <const VeskConnector& connector>
class ConnectorConfigVesk : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli) {
    GenerateVeskConfig(ui_, api_, cli, settings_, connector);
  }
};

}  // namespace orvel
