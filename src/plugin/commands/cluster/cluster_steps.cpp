/*
 * Steps shared by the cluster and broker commands. They validate the broker ID and parse --config,
 * and each prints its own usage failure, so a caller only checks for an empty result. The
 * configuration table comes in a three-column or a six-column layout.
 */
#include "plugin/commands/cluster/cluster_steps.h"

#include "plugin/commands/config_options.h"
#include "plugin/commands/option_text.h"
#include "plugin/i18n/i18n.h"

namespace orvel {

std::optional<std::int64_t> RequireBrokerId(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli,
                                            const config::Config& settings) {
  std::int64_t id = getBrokerId(cli, settings);
  // The accepted range is 0 through kMaxInt32 inclusive, so -1 and anything above kMaxInt32 give
  // the "required" failure.
  if (id >= 0 && id <= kMaxInt32) return id;
  ui.FailedUsage(T("BROKER-CONFIG_ARG_BROKER_REQUIRED"));
  return std::nullopt;
}

std::optional<api::ConfigMap> ParseConfigOptions(sdk::terminal::UI& ui,
                                                 const config::Config& settings) {
  // The parse accepts any key; only entity-config checks keys against a list.
  auto configs = parseConfigs(settings.Config, settings.Default);
  if (configs) return *configs;
  ui.FailedUsage(T("CLUSTER-CONFIG_PARSING_CONFIGS_FAILED", {{"Error", configs.error().message}}));
  return std::nullopt;
}

void PrintConfigTable(sdk::terminal::UI& ui, const std::vector<models::ConfigDetail>& configs,
                      bool verbose, bool markDefaults) {
  const std::string name = T("CLUSTER-CONFIG_NAME_HEADER");
  const std::string value = T("CLUSTER-CONFIG_VALUE_HEADER");
  const std::string sensitive = T("CLUSTER-CONFIG_IS_SENSITIVE_HEADER");
  // `verbose` picks the six-column header; the row layout below must match this choice.
  auto table = verbose ? ui.Table({name, value, T("CLUSTER-CONFIG_SOURCE_HEADER"),
                                   T("CLUSTER-CONFIG_IS_DEFAULT_HEADER"), sensitive,
                                   T("CLUSTER-CONFIG_IS_READ_ONLY_HEADER")})
                       : ui.Table({name, value, sensitive});
  // The marker text is translated once, outside the loop.
  const std::string defaultValue = T("CLUSTER-CONFIG_DEFAULT_VALUE");
  for (const models::ConfigDetail& c : configs) {
    // This reference binds either to the local marker or to the entry's own value, and both
    // outlive the Add call. With IsDefault true but markDefaults false, the real value is shown.
    const std::string& cell = markDefaults && c.IsDefault ? defaultValue : c.Value;
    if (verbose) {
      table.Add({c.Name, cell, c.Source, asBooleanString(c.IsDefault),
                 asBooleanString(c.IsSensitive), asBooleanString(c.IsReadOnly)});
    } else {
      table.Add({c.Name, cell, asBooleanString(c.IsSensitive)});
    }
  }
  table.Print();
}

}  // namespace orvel
