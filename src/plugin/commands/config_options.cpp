/*
 * Parses `--config` assignments into a key/value map, with or without a key table, and holds small
 * helpers that the configuration commands share. Both parsers run the same loop and differ only in
 * which keys they accept and how they word a refusal. The first bad assignment ends parsing, and
 * nothing from earlier assignments is returned.
 */
#include "plugin/commands/config_options.h"

#include <algorithm>

#include "plugin/commands/option_text.h"
#include "plugin/i18n/i18n.h"
#include "plugin/mode.h"

namespace orvel {
namespace {

sdk::Error formatError(const std::string& config) {
  return {T("PARSING_CONFIGS_FAILED_FORMAT", {{"ConfigValue", config}})};
}

// The one loop of both parsers; `accepts` judges a key, `rejected` words the refusal.
template <class Accepts, class Rejected>
sdk::Expected<api::ConfigMap> parse(const std::vector<std::string>& configs, bool reset,
                                    Accepts accepts, Rejected rejected) {
  api::ConfigMap map;
  for (const std::string& config : configs) {
    // One option may hold several assignments: "a=1;b=2" gives two.
    for (std::string_view assignment : splitAll(config, ';')) {
      std::vector<std::string_view> parts = splitAll(assignment, '=');
      // Without reset an assignment needs exactly one "=", so "a=b=c" and "a" are refused; with
      // reset any count passes and only the text before the first "=" is used.
      if (parts.size() != 2 && !reset) return formatError(config);
      if (!accepts(parts[0])) return rejected(config, parts[0]);
      // A later assignment of the same key overwrites an earlier one: "a=1;a=2" stores a=2.
      map[std::string(parts[0])] = reset ? "" : std::string(parts[1]);
    }
  }
  return map;
}

}  // namespace

ConfigKeys topicConfigKeys(std::string_view cliName) {
  if (IsPublicName(cliName)) return kPublicTopicKeys;
  return kPrivateTopicKeys;
}

std::string hostCLIName(sdk::plugin::PluginContext& context) {
  std::string name = context.CLIName();
  // A host that announces no CLI name gets the name its cloud name maps to.
  return name.empty() ? CLINameFor(context.CloudName()) : name;
}

sdk::Expected<api::ConfigMap> parseConfigs(const std::vector<std::string>& configs, bool reset) {
  // Any key the server knows, so long as there is one: "=1" would send an empty one.
  return parse(
      configs, reset, [](std::string_view key) { return !key.empty(); },
      [](const std::string& config, std::string_view) { return formatError(config); });
}

sdk::Expected<api::ConfigMap> parseAndValidateConfigs(std::string_view command,
                                                      const std::vector<std::string>& configs,
                                                      ConfigKeys keys, bool reset,
                                                      std::string_view cliName) {
  // A key must equal a table entry exactly; case and surrounding spaces count.
  return parse(
      configs, reset,
      [keys](std::string_view key) { return std::ranges::find(keys, key) != keys.end(); },
      [&](const std::string& config, std::string_view key) {
        return sdk::Error{T("PARSING_CONFIGS_FAILED_KEY", {{"ConfigValue", config},
                                                           {"ConfigKey", std::string(key)},
                                                           {"CLI", std::string(cliName)},
                                                           {"Command", std::string(command)}})};
      });
}

std::string usageConfigKeys(ConfigKeys keys) {
  std::string text;
  for (std::string_view key : keys) {
    text += "\n\t\t\t";
    text += key;
  }
  return text;
}

std::string findConfig(const std::vector<models::ConfigDetail>& configs, std::string_view name) {
  auto found = std::ranges::find(configs, name, &models::ConfigDetail::Name);
  return found == configs.end() ? "" : found->Value;
}

std::string asBooleanString(bool flag) { return flag ? "true" : "false"; }

std::int64_t getBrokerId(const sdk::cli::CommandLine& cli, const config::Config& settings) {
  // A Broker of -1 is taken as --broker not given; only then is the first positional argument
  // read, e.g. `broker-config 3` gives 3, and `broker-config x` gives -1 because "x" can't be read
  // as a decimal.
  if (cli.Args().empty() || settings.Broker != -1) return settings.Broker;
  return parseDecimal(cli.Args().front()).value_or(-1);
}

}  // namespace orvel
