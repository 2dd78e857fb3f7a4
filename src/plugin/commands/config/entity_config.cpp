/*
 * Defines `entity-config` and runs it. entityPath turns the user and client flags into a path of
 * users and/or clients. Run then either lists that entity's quota entries or parses the `--config`
 * assignments against the three entity keys and sends them. The host CLI name only words the hint
 * for an unknown key.
 */
#include "plugin/commands/config/entity_config.h"

#include "plugin/commands/config_options.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"

namespace orvel {
namespace {

// The user and/or client that --user, --user-default, --client and --client-default name,
// the user first; on a conflict or with none it prints why and gives nothing.
std::optional<models::EntityPath> entityPath(sdk::terminal::UI& ui, const config::Config& config) {
  const std::string& user = config.UserPrincipal;
  const std::string& client = config.ClientId;
  models::EntityPath path;
  // A named user and --user-default exclude each other; this is checked before the prefix, so the
  // conflict is what gets reported.
  if (!user.empty() && config.UserDefault) {
    ui.FailedUsage(T("ENTITY-CONFIG_USER_PRINCIPAL_AND_DEFAULT_ERROR"));
    return std::nullopt;
  }
  // A named user must start with "u-" or "s-": "u-abc" passes, "abc" fails.
  if (!user.empty() && !user.starts_with("u-") && !user.starts_with("s-")) {
    ui.FailedUsage(T("ENTITY-CONFIG_USER_PRINCIPAL_MISSING_PREFIX"));
    return std::nullopt;
  }
  // The user entry always comes first; with --user-default its name is empty.
  if (!user.empty() || config.UserDefault) path.push_back({"users", user});
  if (!client.empty() && config.ClientDefault) {
    ui.FailedUsage(T("ENTITY-CONFIG_CLIENT_ID_AND_DEFAULT_ERROR"));
    return std::nullopt;
  }
  // With both set the path has two steps, users then clients, e.g. {users, u-1}, {clients, app}.
  if (!client.empty() || config.ClientDefault) path.push_back({"clients", client});
  if (path.empty()) {
    ui.FailedUsage(T("ENTITY-CONFIG_ENTITY_NAME_REQUIRED"));
    return std::nullopt;
  }
  return path;
}

}  // namespace

sdk::cli::Command GetEntityConfigCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("entity-config", ns, cliName, "ENTITY-CONFIG_DESCRIPTION", "ENTITY-CONFIG_USAGE");
  command.flags = {
      TextFlag("user", "ENTITY-CONFIG_ARG_USER_PRINCIPAL"),
      SwitchFlag("user-default", "ENTITY-CONFIG_ARG_USER_DEFAULT"),
      TextFlag("client", "ENTITY-CONFIG_ARG_CLIENT_ID"),
      SwitchFlag("client-default", "ENTITY-CONFIG_ARG_CLIENT_DEFAULT"),
      TextListFlag("config, c", "ENTITY-CONFIG_ARG_CONFIG",
                   {{"ConfigKeys", usageConfigKeys(kEntityKeys)}}),
      SwitchFlag("default, d", "CLUSTER-CONFIG_ARG_CONFIG_DEFAULT"),
      SwitchFlag("json", "CLUSTER_ARG_JSON"),
  };
  command.privateOnly = true;
  return command;
}

void EntityConfig::Run(const sdk::cli::CommandLine&) {
  auto path = entityPath(ui_, config_);
  if (!path) return;
  // No assignments means a read; --json goes both to the request and to ShowFetched, and the
  // lambda prints the entries as a name/value table.
  if (config_.Config.empty()) {
    return ShowFetched(
        ui_, api_.GetEntityConfig(*path, config_.Json), config_.Json,
        [this](const models::EntityConfigs& configs) {
          auto table = ui_.Table({T("ENTITY-CONFIG_NAME_HEADER"), T("ENTITY-CONFIG_VALUE_HEADER")});
          for (const auto& c : configs) table.Add({c.Name, c.Value});
          table.Print();
        });
  }
  // Only the three entity keys pass; with --default each key is sent with an empty value as a
  // reset.
  auto configs = parseAndValidateConfigs("entity-config", config_.Config, kEntityKeys,
                                         config_.Default, hostCLIName(context_));
  if (!configs) {
    return ui_.FailedUsage(T("PARSING_CONFIGS_FAILED", {{"Error", configs.error().message}}));
  }
  ShowDone(ui_, api_.UpdateEntityConfig(*path, *configs, config_.Default),
           T("ENTITY-CONFIG_SET_SUCCESS"));
}

}  // namespace orvel
