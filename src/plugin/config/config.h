// The settings a command runs with: its flags over the values `init` stored over built-in
// defaults; and, in private mode, the private platform's own configuration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/cli/cli.h"
#include "sdk/error.h"

namespace sdk::plugin {
class PluginConfig;
}  // namespace sdk::plugin

namespace orvel::config {

// One field for every flag of every command; a command reads only its own.
struct Config {
  std::string Namespace;
  std::string HelmRelease;
  std::string APIURL;
  bool Json = false;
  std::string Filter;
  bool Internal = false;
  std::string Name;
  std::int64_t Partitions = 0;
  std::int64_t ReplFactor = 0;
  std::vector<std::string> Config;
  std::vector<std::string> ReplAssign;
  std::vector<std::string> PartitionOffset;
  std::string Topic;
  bool AllTopics = false;
  std::string Mode;
  std::string Value;
  bool DryRun = false;
  bool Execute = false;
  bool Default = false;
  bool Force = false;
  std::int64_t Broker = -1;
  bool Verbose = false;
  std::string RestApiUrl;
  std::string RestApiKey;
  bool SkipSslValidation = false;
  std::string Destination;
  std::string Topics;
  std::string Prefix;
  std::string Status;
  std::string Group;
  std::string ClientId;
  bool ClientDefault = false;
  std::string UserPrincipal;
  bool UserDefault = false;
  bool StaticConfigAllBrokers = false;
  std::string From;
  std::string Team;
  std::string Description;
  std::string Role;
  std::string Txnid;
  std::string ServiceKey;  // no flag fills it
  std::string File;
  std::string Version;
  std::string Trace = "off";
  std::string Id;
  std::string InstanceName;
  std::string Format = "jks";
  bool Interactive = false;
  bool Create = false;
  std::string MaxTasks = "1";
  std::string VeskQM;
  std::string VeskConnectionMode;
  std::string VeskConnectionName;
  std::string VeskChannel;
  std::string VeskQueue;
  std::string VeskMessageBuilder = "default";
  std::string RecordKeyHeader;
  std::string KeyConverter = "string";
  std::string ValueConverter = "string";
  std::string MessageBodyJMS;
  std::string TimeToLive;
  std::string Persistent;
  std::string SSLCipherSuite;
  std::string SSLPeerName;
  std::string VeskRecordBuilder = "default";

  // The store the record was read with; StorePluginConfig writes there.
  sdk::plugin::PluginConfig* store = nullptr;
};

// Defaults, then (when `useStored`) "namespace", "helm-release" and "api-url" from the store,
// then every flag given on the command line.
Config ReadPluginConfig(const sdk::cli::CommandLine& cli, sdk::plugin::PluginConfig& store,
                        bool useStored);

// ReadPluginConfig with the stored values: what every command except `init` runs with.
Config GetConfig(const sdk::cli::CommandLine& cli, sdk::plugin::PluginConfig& store);

// The kind of the field that the flag named `flag` (its long name) fills; none when no field
// does.
std::optional<sdk::cli::FlagKind> FieldKindOf(std::string_view flag);

// The value of the field that the flag named `flag` fills, as text ("true", "1", "a,b"), for
// logs that show a command's options; empty when no field does.
std::string FieldText(const Config& config, std::string_view flag);

// Stores Namespace, HelmRelease and APIURL in the store the record was read with; nothing to
// do when it has none.
sdk::Status StorePluginConfig(const Config& config);

// Reads "tarnix.json" and then "config.json" from TARNIX_HOME (else ~/.tarnix); top-level keys
// of the second replace those of the first. The result is installed only when both succeed.
sdk::Status LoadTarnisConfig();

// The whole loaded private platform configuration: an empty object until a load succeeds.
const nlohmann::json& TarnisConfig();

// A value of the loaded private platform configuration; "a.b" descends into object "a".
std::optional<nlohmann::json> GetTarnisConfigValue(std::string_view key);
// The same value when it is text (a boolean); a value of another type counts as missing.
std::optional<std::string> GetTarnisText(std::string_view key);
std::optional<bool> GetTarnisBool(std::string_view key);

}  // namespace orvel::config
