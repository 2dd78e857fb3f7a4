/*
 * Fills a Config from defaults, the three stored keys and the command-line flags, and reads the
 * private platform's JSON configuration. kFlagFields ties each flag's long name to a member
 * pointer of the matching type; FillFromFlag, FieldKindOf and FieldText all walk it, so a new flag
 * needs both an entry there and a field in Config. kStoredFields names what ReadPluginConfig reads
 * back and what StorePluginConfig writes. LoadTarnisConfig installs the merged JSON in a
 * function-local static that GetTarnisConfigValue and the typed getters read, so their values
 * appear only after a successful load.
 */
#include "plugin/config/config.h"

#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "sdk/configuration/config_helpers.h"
#include "sdk/configuration/json_file.h"
#include "sdk/files/files.h"
#include "sdk/plugin/plugin_config.h"

namespace orvel::config {
namespace {

namespace fs = std::filesystem;

using Field = std::variant<std::string Config::*, bool Config::*, std::int64_t Config::*,
                           std::vector<std::string> Config::*>;

// A flag's long name and the Config member it fills; the member pointer's type decides which
// CommandLine getter reads it.
struct FlagField {
  const char* flag;  // long name
  Field field;
};

// FieldKindOf and FieldText stop at the first entry whose name matches, and FillFromFlag applies
// every entry in this order.
const FlagField kFlagFields[] = {
    {"namespace", &Config::Namespace},
    {"helm-release", &Config::HelmRelease},
    {"api-url", &Config::APIURL},
    {"json", &Config::Json},
    {"filter", &Config::Filter},
    {"internal", &Config::Internal},
    {"name", &Config::Name},
    {"partitions", &Config::Partitions},
    {"replication-factor", &Config::ReplFactor},
    {"config", &Config::Config},
    {"replica-assignment", &Config::ReplAssign},
    {"partition-offset", &Config::PartitionOffset},
    {"topic", &Config::Topic},
    {"all-topics", &Config::AllTopics},
    {"mode", &Config::Mode},
    {"value", &Config::Value},
    {"dry-run", &Config::DryRun},
    {"execute", &Config::Execute},
    {"default", &Config::Default},
    {"force", &Config::Force},
    {"broker", &Config::Broker},
    {"verbose", &Config::Verbose},
    {"api-address", &Config::RestApiUrl},
    {"api-key", &Config::RestApiKey},
    {"skip-ssl-validation", &Config::SkipSslValidation},
    {"destination", &Config::Destination},
    {"topics", &Config::Topics},
    {"prefix", &Config::Prefix},
    {"status", &Config::Status},
    {"group", &Config::Group},
    {"client", &Config::ClientId},
    {"client-default", &Config::ClientDefault},
    {"user", &Config::UserPrincipal},
    {"user-default", &Config::UserDefault},
    {"static-config-all-brokers", &Config::StaticConfigAllBrokers},
    {"from", &Config::From},
    {"team", &Config::Team},
    {"description", &Config::Description},
    {"role", &Config::Role},
    {"txnid", &Config::Txnid},
    {"file", &Config::File},
    {"version", &Config::Version},
    {"trace", &Config::Trace},
    {"id", &Config::Id},
    {"instance-name", &Config::InstanceName},
    {"format", &Config::Format},
    {"i", &Config::Interactive},
    {"create", &Config::Create},
    {"max-tasks", &Config::MaxTasks},
    {"vesk-queue-manager", &Config::VeskQM},
    {"vesk-connection-mode", &Config::VeskConnectionMode},
    {"vesk-connection-name-list", &Config::VeskConnectionName},
    {"vesk-channel", &Config::VeskChannel},
    {"vesk-queue", &Config::VeskQueue},
    {"vesk-message-builder", &Config::VeskMessageBuilder},
    {"record-key-header", &Config::RecordKeyHeader},
    {"key-converter", &Config::KeyConverter},
    {"value-converter", &Config::ValueConverter},
    {"message-body-jms", &Config::MessageBodyJMS},
    {"time-to-live", &Config::TimeToLive},
    {"persistent", &Config::Persistent},
    {"ssl-cipher-suite", &Config::SSLCipherSuite},
    {"ssl-peer-name", &Config::SSLPeerName},
    {"vesk-record-builder", &Config::VeskRecordBuilder},
};

// The stored keys `init` writes, in the order it writes them.
const std::pair<const char*, std::string Config::*> kStoredFields[] = {
    {"namespace", &Config::Namespace},
    {"helm-release", &Config::HelmRelease},
    {"api-url", &Config::APIURL},
};

// Copies one flag's value into its field, choosing the getter from the field's type at compile
// time. Scalars change only when the flag is set, so defaults and stored values survive flags that
// were not given.
void FillFromFlag(Config& config, const sdk::cli::CommandLine& cli, const FlagField& entry) {
  std::string_view flag = entry.flag;
  std::visit(
      [&](auto field) {
        using T = std::remove_reference_t<decltype(config.*field)>;
        if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          // A list flag with default values supplies them even when not given.
          if (auto list = cli.StringList(flag); cli.IsSet(flag) || !list.empty()) {
            config.*field = std::move(list);
          }
        } else if (cli.IsSet(flag)) {
          if constexpr (std::is_same_v<T, bool>) config.*field = cli.Bool(flag);
          if constexpr (std::is_same_v<T, std::int64_t>) config.*field = cli.Int(flag);
          if constexpr (std::is_same_v<T, std::string>) config.*field = cli.String(flag);
        }
      },
      entry.field);
}

// Built on first use and shared by every reader in the process; it holds an empty object until
// LoadTarnisConfig replaces it.
nlohmann::json& installedTarnisConfig() {
  static nlohmann::json installed = nlohmann::json::object();
  return installed;
}

// A value of the private platform configuration when it has the type T (bool or text).
template <class T>
std::optional<T> tarnisValue(std::string_view key) {
  // A missing key gives nullopt here, and a key of the wrong type gives nullopt just below.
  auto value = GetTarnisConfigValue(key);
  if (!value) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>) {
    if (!value->is_boolean()) return std::nullopt;
  } else {
    if (!value->is_string()) return std::nullopt;
  }
  return value->get<T>();
}

}  // namespace

Config ReadPluginConfig(const sdk::cli::CommandLine& cli, sdk::plugin::PluginConfig& store,
                        bool useStored) {
  Config config;
  // With useStored false, the three stored fields keep their defaults unless flags set them.
  if (useStored) {
    for (const auto& [key, field] : kStoredFields) {
      // A missing key is skipped, so the field keeps its built-in default.
      if (!store.Exists(key)) continue;
      // A value of the wrong type reads as empty.
      if (auto value = store.GetString(key)) config.*field = std::move(*value);
    }
  }
  // This is recorded so that StorePluginConfig writes back to the same store; the raw pointer must
  // not outlive `store`.
  config.store = &store;
  // Flags come last, so a given `--api-url` beats the stored one.
  for (const FlagField& entry : kFlagFields) FillFromFlag(config, cli, entry);
  return config;
}

Config GetConfig(const sdk::cli::CommandLine& cli, sdk::plugin::PluginConfig& store) {
  return ReadPluginConfig(cli, store, true);
}

// Maps a long name to the flag kind of its field; the final else covers vector<string>, the only
// alternative left.
std::optional<sdk::cli::FlagKind> FieldKindOf(std::string_view flag) {
  for (const FlagField& entry : kFlagFields) {
    if (entry.flag != flag) continue;
    return std::visit(
        [](auto field) {
          using T = std::remove_reference_t<decltype(std::declval<Config>().*field)>;
          if constexpr (std::is_same_v<T, bool>) {
            return sdk::cli::FlagKind::Switch;
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return sdk::cli::FlagKind::Int;
          } else if constexpr (std::is_same_v<T, std::string>) {
            return sdk::cli::FlagKind::Text;
          } else {
            return sdk::cli::FlagKind::TextList;
          }
        },
        entry.field);
  }
  // A name with no entry, such as the short name "n", gives nullopt.
  return std::nullopt;
}

// Renders a field for the trace log: bool as "true" or "false", integers in decimal, text
// unchanged, lists joined by commas.
std::string FieldText(const Config& config, std::string_view flag) {
  for (const FlagField& entry : kFlagFields) {
    if (entry.flag != flag) continue;
    return std::visit(
        [&](auto field) -> std::string {
          const auto& value = config.*field;
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return std::to_string(value);
          } else if constexpr (std::is_same_v<T, std::string>) {
            return value;
          } else {
            std::string joined;
            // The comma depends on whether `joined` is still empty, not on the item's position:
            // {"a", "b"} gives "a,b", but {"", "b"} gives "b".
            for (const std::string& item : value) joined += (joined.empty() ? "" : ",") + item;
            return joined;
          }
        },
        entry.field);
  }
  // A name with no entry gives empty text, which cannot be told apart from an empty text field.
  return {};
}

sdk::Status StorePluginConfig(const Config& config) {
  // A Config with no store has nothing to write; this counts as success, not an error.
  if (config.store == nullptr) return std::nullopt;
  // One write for the three keys: a run ended half-way leaves the old settings or the new ones.
  auto entries = nlohmann::ordered_json::object();
  // ordered_json keeps the kStoredFields order. Every key is written, even when its field is
  // empty.
  for (const auto& [key, field] : kStoredFields) entries[key] = config.*field;
  return config.store->Set(entries);
}

sdk::Status LoadTarnisConfig() {
  std::string dir = sdk::configuration::FirstEnv({"TARNIX_HOME"});
  // An empty TARNIX_HOME is treated as unset, so .tarnix under the user's home is used.
  fs::path home =
      dir.empty() ? sdk::configuration::UserHomeDir() / ".tarnix" : sdk::files::PathFromUtf8(dir);
  nlohmann::json merged = nlohmann::json::object();
  for (const char* name : {"tarnix.json", "config.json"}) {
    auto value = sdk::configuration::ReadJsonObject(home / name);
    // An error in the first file returns before the second is read, and the installed
    // configuration stays as it was.
    if (!value) return value.error();
    // Replacement is per top-level key, not deep: an object under the same key in config.json
    // replaces the first file's object whole.
    for (auto& [key, v] : value->items()) merged[key] = v;
  }
  installedTarnisConfig() = std::move(merged);
  return std::nullopt;
}

const nlohmann::json& TarnisConfig() { return installedTarnisConfig(); }

// Walks dot-separated names one object level at a time. With "a.b", {"a":{"b":1}} gives 1, while
// {"a":5} gives nullopt because "a" is not an object.
std::optional<nlohmann::json> GetTarnisConfigValue(std::string_view key) {
  const nlohmann::json* node = &installedTarnisConfig();
  for (size_t start = 0;;) {
    size_t dot = key.find('.', start);
    // For the last segment dot is npos, which substr takes as "to the end".
    auto name = key.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (!node->is_object()) return std::nullopt;
    auto it = node->find(name);
    if (it == node->end()) return std::nullopt;
    node = &*it;
    // The found node is returned as a copy, so callers never hold a reference into the installed
    // object.
    if (dot == std::string_view::npos) return *node;
    start = dot + 1;
  }
}

std::optional<std::string> GetTarnisText(std::string_view key) {
  return tarnisValue<std::string>(key);
}
std::optional<bool> GetTarnisBool(std::string_view key) { return tarnisValue<bool>(key); }

}  // namespace orvel::config
