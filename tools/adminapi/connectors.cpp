// Connector configurations of the admin API stand-in: the connection details a client sends,
// completed with the connector's class, converter classes and the service's defaults.
#include <httplib.h>

#include <cctype>

#include <fmt/format.h>

#include "adminapi/state.h"

namespace adminapi {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Returns the fallback when the key is absent, holds a non-string, or holds an empty string. For
// example, {"maxTasks": 3} is a number, so it yields "1", and the required-field check below
// treats a non-string field as missing.
std::string Text(const json& body, const char* key, const std::string& fallback = "") {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string() || it->get<std::string>().empty()) return fallback;
  return it->get<std::string>();
}

// Maps the three short converter names to their class names. Any other name, including a misspelt
// case such as "JSON", ends the request with a 400 before any response content is set.
std::string Converter(const std::string& kind) {
  if (kind == "json") return "org.apache.kafka.connect.json.JsonConverter";
  if (kind == "bytearray") return "org.apache.kafka.connect.converters.ByteArrayConverter";
  if (kind == "string") return "org.apache.kafka.connect.storage.StringConverter";
  throw Reply{400, fmt::format("Unknown converter type '{}'.", kind)};
}

// Builds the class name by upper-casing the first letter of the kind. For example, "json" with
// direction "sink" gives com.vesk.connect.sink.builders.JsonBuilder, and "default" gives
// DefaultBuilder. Only the three listed kinds get here, so kind[0] always exists.
std::string Builder(const std::string& kind, const char* direction) {
  if (kind == "default" || kind == "json" || kind == "converter") {
    return fmt::format("com.vesk.connect.{}.builders.{}{}Builder", direction,
                       static_cast<char>(std::toupper(kind[0])), kind.substr(1));
  }
  throw Reply{400, fmt::format("Unknown builder type '{}'.", kind)};
}

// The configuration of a sink (Kafka to Vesk) or a source (Vesk to Kafka) connector.
void Complete(const httplib::Request& req, httplib::Response& res, bool sink) {
  json body = ParseBody(req);
  // A sink reads and writes its topic list under "topics", and a source uses "topic" for both the
  // request field and the configuration key.
  const char* topicKey = sink ? "topics" : "topic";
  for (const char* key : {"queueManager", "connectionName", "channelName", "queue", topicKey}) {
    // All five fields must be non-empty strings, checked in the order listed, and the first
    // missing one names the error.
    if (Text(body, key).empty()) throw Reply{400, fmt::format("The field '{}' is required.", key)};
  }
  const char* direction = sink ? "sink" : "source";
  // ordered_json keeps the keys in the order written here. Optional fields such as the SSL ones
  // come out as empty strings when absent. An unknown converter throws from inside this
  // initializer, so nothing is sent.
  ordered_json config = {{"name", fmt::format("vesk-{}", direction)},
                         {"connector.class", fmt::format("com.vesk.connect.{}.Vesk{}Connector",
                                                         direction, sink ? "Sink" : "Source")},
                         {"tasks.max", Text(body, "maxTasks", "1")},
                         {topicKey, Text(body, topicKey)},
                         {"vesk.queue.manager", Text(body, "queueManager")},
                         {"vesk.connection.mode", Text(body, "connectionMode", "client")},
                         {"vesk.connection.name.list", Text(body, "connectionName")},
                         {"vesk.channel.name", Text(body, "channelName")},
                         {"vesk.queue", Text(body, "queue")},
                         {"vesk.message.body.jms", Text(body, "messageBodyJMS", "false")},
                         {"vesk.ssl.cipher.suite", Text(body, "sslCipherSuite")},
                         {"vesk.ssl.peer.name", Text(body, "sslPeerName")},
                         {"key.converter", Converter(Text(body, "keyConverter", "string"))},
                         {"value.converter", Converter(Text(body, "valueConverter", "string"))}};
  // Only a sink gets time-to-live, persistence and a message builder. A source instead gets a
  // record builder and its key header.
  if (sink) {
    config["vesk.time.to.live"] = Text(body, "timeToLive", "0");
    config["vesk.persistent"] = Text(body, "persistent", "true");
    config["vesk.message.builder"] =
        Builder(Text(body, "veskMessageBuilder", "default"), direction);
  } else {
    config["vesk.record.builder"] = Builder(Text(body, "veskRecordBuilder", "default"), direction);
    config["vesk.record.builder.key.header"] = Text(body, "recordKeyHeader");
  }
  res.set_content(config.dump(), "application/json");
}

}  // namespace

void AddConnectorRoutes(Routes& routes) {
  routes.Post("/admin/connectors/vesksink",
              [](State&, const auto& req, auto& res) { Complete(req, res, true); });
  routes.Post("/admin/connectors/vesksource",
              [](State&, const auto& req, auto& res) { Complete(req, res, false); });
}

}  // namespace adminapi
