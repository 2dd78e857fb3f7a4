/*
 * Defines `connector-config-vesk-sink` and runs it. The definition places the shared flag groups
 * around the sink's builder, time-to-live and persistent flags. Run fills the shared request
 * fields, adds the sink's topics and message details, reports anything missing and sends the
 * request for a sink configuration.
 */
#include "plugin/commands/connectors/connector_config_vesk_sink.h"

#include "plugin/commands/connectors/vesk_config.h"
#include "plugin/commands/connectors/vesk_flags.h"
#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetConnectorConfigVeskSinkCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("connector-config-vesk-sink", ns, cliName,
                 "CONNECTOR_CONFIG_VESK_SINK_DESCRIPTION", "CONNECTOR_CONFIG_VESK_SINK_USAGE");
  command.flags = {
      TextFlag("max-tasks", "CONNECTOR_VESK_MAX_TASKS"),
      TextFlag("topics", "CONNECTOR_VESK_TOPICS"),
  };
  AppendFlags(command.flags, VeskQueueFlags());
  command.flags.push_back(TextFlag("vesk-message-builder", "CONNECTOR_VESK_BUILDER_TYPE"));
  AppendFlags(command.flags, VeskConverterFlags());
  command.flags.push_back(TextFlag("time-to-live", "CONNECTOR_VESK_TIME_TO_LIVE"));
  command.flags.push_back(TextFlag("persistent", "CONNECTOR_VESK_PERSISTENT"));
  AppendFlags(command.flags, VeskTLSAndOutputFlags());
  // Offered only outside the public cloud.
  command.privateOnly = true;
  return command;
}

void ConnectorConfigVeskSink::Run(const sdk::cli::CommandLine& cli) {
  SetUpConnectorTrace(cli, config_);
  models::VeskConnectorConfigRequest request = CommonVeskRequest(config_);
  request.Topics = config_.Topics;
  request.VeskMessageBuilder = config_.VeskMessageBuilder;
  request.TimeToLive = config_.TimeToLive;
  request.Persistent = config_.Persistent;
  std::vector<std::string> missing = request.ValidateCommonVeskConnectorDetails();
  // Missing topics are listed after the shared missing details; the list holds catalog ids that
  // ReadyToSend translates.
  if (request.Topics.empty()) missing.push_back("CONNECTOR_VESK_TOPICS_NOT_SPECIFIED");
  if (!ReadyToSend(ui_, config_.MaxTasks, missing)) return;
  DeliverVeskConfig(ui_, config_, api_.CreateVeskSinkConfig(request));
}

}  // namespace orvel
