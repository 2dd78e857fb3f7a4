// Records of the connector configuration resources of the admin API.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "plugin/models/common.h"

namespace orvel::models {

// The connection details of a Vesk sink or source connector; the admin API completes them.
struct VeskConnectorConfigRequest {
  // Every field is text, numbers and flags included, so each value goes into the body exactly as
  // the user typed it.
  std::string MaxTasks;
  std::string Topics;  // sink
  std::string Topic;   // source
  // The JSON keys differ from the member names: VeskQM is sent as "queueManager" and VeskChannel
  // as "channelName".
  std::string VeskQM;
  std::string VeskConnectionMode;
  std::string VeskConnectionName;
  std::string VeskChannel;
  std::string VeskQueue;
  // The sink's builder goes as "veskMessageBuilder" and the source's as "veskRecordBuilder"; a
  // request fills the ones for its kind.
  std::string VeskMessageBuilder;  // sink
  std::string VeskRecordBuilder;   // source
  std::string RecordKeyHeader;     // source
  std::string KeyConverter;
  std::string ValueConverter;
  std::string MessageBodyJMS;
  std::string TimeToLive;  // sink
  std::string Persistent;  // sink
  std::string SSLCipherSuite;
  std::string SSLPeerName;

  // The message ids of the missing details that both connectors need, in the order they are
  // reported.
  std::vector<std::string> ValidateCommonVeskConnectorDetails() const;

  // With kOmitEmpty on every field, an unset detail is left out of the body instead of being sent
  // as "".
  static constexpr auto JSONFields() {
    using R = VeskConnectorConfigRequest;
    return std::tuple{Field{"maxTasks", &R::MaxTasks, kOmitEmpty},
                      Field{"topics", &R::Topics, kOmitEmpty},
                      Field{"topic", &R::Topic, kOmitEmpty},
                      Field{"queueManager", &R::VeskQM, kOmitEmpty},
                      Field{"connectionMode", &R::VeskConnectionMode, kOmitEmpty},
                      Field{"connectionName", &R::VeskConnectionName, kOmitEmpty},
                      Field{"channelName", &R::VeskChannel, kOmitEmpty},
                      Field{"queue", &R::VeskQueue, kOmitEmpty},
                      Field{"veskMessageBuilder", &R::VeskMessageBuilder, kOmitEmpty},
                      Field{"veskRecordBuilder", &R::VeskRecordBuilder, kOmitEmpty},
                      Field{"recordKeyHeader", &R::RecordKeyHeader, kOmitEmpty},
                      Field{"keyConverter", &R::KeyConverter, kOmitEmpty},
                      Field{"valueConverter", &R::ValueConverter, kOmitEmpty},
                      Field{"messageBodyJMS", &R::MessageBodyJMS, kOmitEmpty},
                      Field{"timeToLive", &R::TimeToLive, kOmitEmpty},
                      Field{"persistent", &R::Persistent, kOmitEmpty},
                      Field{"sslCipherSuite", &R::SSLCipherSuite, kOmitEmpty},
                      Field{"sslPeerName", &R::SSLPeerName, kOmitEmpty}};
  }
};

// A complete connector configuration, in the keys of the connector's own properties. The
// user name and password keys are always present so that the user sees where they go.
struct VeskConnectorConfigResponse {
  std::string Name;
  std::string ConnectorClass;
  // The same detail as the request's MaxTasks, but written under the property key "tasks.max".
  std::string MaxTasks;
  std::string Topics;
  std::string Topic;
  std::string VeskQM;
  std::string VeskConnectionMode;
  // Written under "vesk.connection.name.list", the property key for the connection name.
  std::string VeskConnectionName;
  std::string VeskChannel;
  std::string VeskQueue;
  std::string MessageBodyJMS;
  std::string TimeToLive;
  std::string Persistent;
  std::string SSLCipherSuite;
  // Unlike every other field, these two lack kOmitEmpty, so an empty value is still written as "".
  std::string Username;
  std::string Password;
  std::string SSLPeerName;
  std::string VeskMessageBuilder;
  std::string VeskRecordBuilder;
  // Written under "vesk.record.builder.key.header", while the request calls it "recordKeyHeader".
  std::string RecordKeyHeader;
  std::string KeyConverter;
  std::string ValueConverter;

  // Keys with dots are single JSON keys here, such as "connector.class", not nested objects.
  static constexpr auto JSONFields() {
    using R = VeskConnectorConfigResponse;
    return std::tuple{Field{"name", &R::Name, kOmitEmpty},
                      Field{"connector.class", &R::ConnectorClass, kOmitEmpty},
                      Field{"tasks.max", &R::MaxTasks, kOmitEmpty},
                      Field{"topics", &R::Topics, kOmitEmpty},
                      Field{"topic", &R::Topic, kOmitEmpty},
                      Field{"vesk.queue.manager", &R::VeskQM, kOmitEmpty},
                      Field{"vesk.connection.mode", &R::VeskConnectionMode, kOmitEmpty},
                      Field{"vesk.connection.name.list", &R::VeskConnectionName, kOmitEmpty},
                      Field{"vesk.channel.name", &R::VeskChannel, kOmitEmpty},
                      Field{"vesk.queue", &R::VeskQueue, kOmitEmpty},
                      Field{"vesk.message.body.jms", &R::MessageBodyJMS, kOmitEmpty},
                      Field{"vesk.time.to.live", &R::TimeToLive, kOmitEmpty},
                      Field{"vesk.persistent", &R::Persistent, kOmitEmpty},
                      Field{"vesk.ssl.cipher.suite", &R::SSLCipherSuite, kOmitEmpty},
                      Field{"vesk.user.name", &R::Username},
                      Field{"vesk.password", &R::Password},
                      Field{"vesk.ssl.peer.name", &R::SSLPeerName, kOmitEmpty},
                      Field{"vesk.message.builder", &R::VeskMessageBuilder, kOmitEmpty},
                      Field{"vesk.record.builder", &R::VeskRecordBuilder, kOmitEmpty},
                      Field{"vesk.record.builder.key.header", &R::RecordKeyHeader, kOmitEmpty},
                      Field{"key.converter", &R::KeyConverter, kOmitEmpty},
                      Field{"value.converter", &R::ValueConverter, kOmitEmpty}};
  }
};

// The JSON form of a generated configuration: its name beside the rest.
struct VeskConnectorJSONResponse {
  // Kept apart from Config.Name: if Config.Name is set too, the name also appears inside "config",
  // and if it is empty it is left out there.
  std::string Name;
  // The whole generated configuration, nested as one object under "config".
  VeskConnectorConfigResponse Config;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &VeskConnectorJSONResponse::Name},
                      Field{"config", &VeskConnectorJSONResponse::Config}};
  }
};

}  // namespace orvel::models
