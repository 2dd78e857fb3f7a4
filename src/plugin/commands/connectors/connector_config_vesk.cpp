/*
 * Describes the two Vesk connector directions as data and drives both from it. Each VeskConnector
 * gives the command name, its catalog texts, the flags that differ, a function that copies the
 * direction's own settings into the request, and the API member that generates the configuration.
 * VeskConnectorCommand lays the flags out in one fixed order with the direction's flags in their
 * slots. GenerateVeskConfig runs the shared steps around the direction's fill and generate.
 */
#include "plugin/commands/connectors/connector_config_vesk.h"

#include <string>
#include <vector>

#include "plugin/commands/connectors/vesk_config.h"
#include "plugin/commands/definition.h"

namespace orvel {

// The sink takes several topics and has two own flags, time-to-live and persistent.
const VeskConnector kVeskSink{
    "connector-config-vesk-sink",
    "CONNECTOR_CONFIG_VESK_SINK_DESCRIPTION",
    "CONNECTOR_CONFIG_VESK_SINK_USAGE",
    {"max-tasks", "CONNECTOR_VESK_MAX_TASKS"},
    {"topics", "CONNECTOR_VESK_TOPICS"},
    "vesk-message-builder",
    {{"time-to-live", "CONNECTOR_VESK_TIME_TO_LIVE"}, {"persistent", "CONNECTOR_VESK_PERSISTENT"}},
    [](models::VeskConnectorConfigRequest& request, const config::Config& settings) {
      request.Topics = settings.Topics;
      request.VeskMessageBuilder = settings.VeskMessageBuilder;
      request.TimeToLive = settings.TimeToLive;
      request.Persistent = settings.Persistent;
      // Returns the catalog id of the missing-topics message, or an empty view when topics are
      // set.
      return std::string_view(request.Topics.empty() ? "CONNECTOR_VESK_TOPICS_NOT_SPECIFIED" : "");
    },
    &api::APIClient::CreateVeskSinkConfig,
};

// The source takes a single topic and has one own flag; the empty second slot adds no flag.
const VeskConnector kVeskSource{
    "connector-config-vesk-source",
    "CONNECTOR_CONFIG_VESK_SOURCE_DESCRIPTION",
    "CONNECTOR_CONFIG_VESK_SOURCE_USAGE",
    {"max-tasks", "CONNECTOR_MAX_TASKS"},
    {"topic", "CONNECTOR_TOPICS"},
    "vesk-record-builder",
    {{"record-key-header", "CONNECTOR_RECORD_KEY_HEADER"}, {}},
    [](models::VeskConnectorConfigRequest& request, const config::Config& settings) {
      request.Topic = settings.Topic;
      request.VeskRecordBuilder = settings.VeskRecordBuilder;
      request.RecordKeyHeader = settings.RecordKeyHeader;
      return std::string_view(request.Topic.empty() ? "CONNECTOR_TOPIC_NOT_SPECIFIED" : "");
    },
    &api::APIClient::CreateVeskSourceConfig,
};

// Flag order: max tasks, topics, the queue and connection flags, the builder, the converters and
// message body, the direction's own flags, then TLS, output, force and trace.
sdk::cli::CommandDefinition VeskConnectorCommand(const VeskConnector& connector,
                                                 std::string_view ns, std::string_view cliName) {
  auto text = [](const TextFlagName& flag) {
    return TextFlag(std::string(flag.name), flag.usageId);
  };
  std::vector<sdk::cli::FlagDefinition> flags = {
      text(connector.maxTasks),
      text(connector.topics),
      TextFlag("vesk-queue-manager", "CONNECTOR_VESK_QUEUE_MANAGER"),
      TextFlag("vesk-connection-mode", "CONNECTOR_VESK_CONNECTION_MODE"),
      TextFlag("vesk-connection-name-list", "CONNECTOR_VESK_CONNECTION_NAME"),
      TextFlag("vesk-channel", "CONNECTOR_VESK_CHANNEL"),
      TextFlag("vesk-queue", "CONNECTOR_VESK_QUEUE"),
      TextFlag(std::string(connector.builderFlag), "CONNECTOR_VESK_BUILDER_TYPE"),
      TextFlag("key-converter", "CONNECTOR_VESK_KEY_CONVERTER"),
      TextFlag("value-converter", "CONNECTOR_VESK_VALUE_CONVERTER"),
      TextFlag("message-body-jms", "CONNECTOR_VESK_MESSAGE_BODY"),
  };
  for (const TextFlagName& own : connector.own) {
    // An empty slot, like the source's second one, adds no flag.
    if (!own.name.empty()) flags.push_back(text(own));
  }
  for (sdk::cli::FlagDefinition flag : {
           TextFlag("ssl-cipher-suite", "CONNECTOR_VESK_SSL_CIPHER_SUITE"),
           TextFlag("ssl-peer-name", "CONNECTOR_VESK_SSL_PEER_NAME"),
           SwitchFlag("json", "CONNECTOR_VESK_JSON_FLAG"),
           TextFlag("file", "CONNECTOR_VESK_FILE_FLAG"),
           SwitchFlag("force", "CONNECTOR_ARG_OVERWRITE"),
           TraceFlag(),
       }) {
    flags.push_back(std::move(flag));
  }
  // Every direction is offered only outside the public cloud.
  return NewCommand(std::string(connector.name), ns, cliName, connector.descriptionId,
                    connector.usageId, Offered::PrivateOnly, std::move(flags));
}

void GenerateVeskConfig(sdk::terminal::UI& ui, api::APIClient& api,
                        const sdk::cli::CommandLine& cli, const config::Config& settings,
                        const VeskConnector& connector) {
  SetUpConnectorTrace(cli, settings);
  models::VeskConnectorConfigRequest request = CommonVeskRequest(settings);
  // The direction's fields go in after the shared ones, and its missing-topic id is listed after
  // the shared missing details.
  const std::string_view topicsMissing = connector.fill(request, settings);
  std::vector<std::string> missing = request.ValidateCommonVeskConnectorDetails();
  if (!topicsMissing.empty()) missing.emplace_back(topicsMissing);
  if (!ReadyToSend(ui, settings.MaxTasks, missing)) return;
  // Calls the direction's APIClient member through the pointer held in the table.
  DeliverVeskConfig(ui, settings, (api.*connector.generate)(request));
}

}  // namespace orvel
