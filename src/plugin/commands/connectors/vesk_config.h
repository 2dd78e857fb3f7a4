// The steps that the Vesk sink and source connector commands share: the request's common
// details, the checks before the request, and the delivery of the generated configuration
// as properties or JSON, on the terminal or into a file.
#pragma once

#include <string>
#include <vector>

#include "plugin/config/config.h"
#include "plugin/models/connectors.h"
#include "sdk/cli/cli.h"
#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// Starts the plug-in log with every option of the command.
void SetUpConnectorTrace(const sdk::cli::CommandLine& cli, const config::Config& settings);

// The details both connectors send.
models::VeskConnectorConfigRequest CommonVeskRequest(const config::Config& settings);

// Checks the task count, then reports the `missing` details (message ids) together; true
// when the request can be sent.
bool ReadyToSend(sdk::terminal::UI& ui, const std::string& maxTasks,
                 const std::vector<std::string>& missing);

// Prints or writes the configuration the admin API generated, then "OK".
void DeliverVeskConfig(sdk::terminal::UI& ui, const config::Config& settings,
                       const sdk::Expected<models::VeskConnectorConfigResponse>& generated);

// The properties text: one key=value line per key, in the record's order. `connectionNames`,
// as the user typed it, replaces the list the admin API returned.
std::string PropertiesText(models::VeskConnectorConfigResponse config,
                           const std::string& connectionNames);

// The JSON text: {"name": ..., "config": {the rest}}.
std::string JSONText(const models::VeskConnectorConfigResponse& config);

}  // namespace orvel
