/*
 * Defines `connector-config-vesk-source` and runs it. The definition places the shared flag groups
 * around the source's builder and record-key-header flags. Run fills the shared request fields,
 * adds the single topic and record details, reports anything missing and sends the request for a
 * source configuration.
 */
#include "plugin/commands/connectors/connector_config_vesk_source.h"

#include "plugin/commands/connectors/vesk_config.h"
#include "plugin/commands/connectors/vesk_flags.h"
#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetConnectorConfigVeskSourceCommand(std::string_view ns,
                                                      std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("connector-config-vesk-source", ns, cliName,
                 "CONNECTOR_CONFIG_VESK_SOURCE_DESCRIPTION", "CONNECTOR_CONFIG_VESK_SOURCE_USAGE");
  command.flags = {
      TextFlag("max-tasks", "CONNECTOR_MAX_TASKS"),
      TextFlag("topic", "CONNECTOR_TOPICS"),
  };
  AppendFlags(command.flags, VeskQueueFlags());
  command.flags.push_back(TextFlag("vesk-record-builder", "CONNECTOR_VESK_BUILDER_TYPE"));
  AppendFlags(command.flags, VeskConverterFlags());
  // The source's own flag sits between the converter flags and the TLS and output flags.
  command.flags.push_back(TextFlag("record-key-header", "CONNECTOR_RECORD_KEY_HEADER"));
  AppendFlags(command.flags, VeskTLSAndOutputFlags());
  command.privateOnly = true;
  return command;
}

void ConnectorConfigVeskSource::Run(const sdk::cli::CommandLine& cli) {
  SetUpConnectorTrace(cli, config_);
  models::VeskConnectorConfigRequest request = CommonVeskRequest(config_);
  request.Topic = config_.Topic;
  request.VeskRecordBuilder = config_.VeskRecordBuilder;
  request.RecordKeyHeader = config_.RecordKeyHeader;
  std::vector<std::string> missing = request.ValidateCommonVeskConnectorDetails();
  // A single topic is required; its id follows the shared missing details, and ReadyToSend
  // translates each id.
  if (request.Topic.empty()) missing.push_back("CONNECTOR_TOPIC_NOT_SPECIFIED");
  if (!ReadyToSend(ui_, config_.MaxTasks, missing)) return;
  DeliverVeskConfig(ui_, config_, api_.CreateVeskSourceConfig(request));
}

}  // namespace orvel
