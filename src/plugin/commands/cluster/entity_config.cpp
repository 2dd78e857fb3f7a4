/*
 * Defines and runs `entity-config`, offered in private mode only. entityPath turns the user and
 * client flags into a path of one or two entries, users before clients. Run then shows that
 * entity's quotas as name and value pairs, or checks the --config entries against kEntityKeys and
 * sends them as an update or a reset.
 */
#include "plugin/commands/cluster/entity_config.h"

#include "plugin/commands/config_options.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/models/cluster.h"

namespace orvel {
namespace {

// The user and/or client that --user, --user-default, --client and --client-default name,
// the user first; on a conflict or with none it prints why and gives nothing.
std::optional<models::EntityPath> entityPath(sdk::terminal::UI& ui,
                                             const config::Config& settings) {
  const std::string& user = settings.UserPrincipal;
  const std::string& client = settings.ClientId;
  models::EntityPath path;
  // Each check returns at once, so only the first problem is reported. A user conflict is reported
  // even when the client flags are also wrong.
  if (!user.empty() && settings.UserDefault) {
    ui.FailedUsage(T("ENTITY-CONFIG_USER_PRINCIPAL_AND_DEFAULT_ERROR"));
    return std::nullopt;
  }
  // The prefix is checked only for a named user; --user-default alone adds ("users", "") and skips
  // this check.
  if (!user.empty() && !user.starts_with("u-") && !user.starts_with("s-")) {
    ui.FailedUsage(T("ENTITY-CONFIG_USER_PRINCIPAL_MISSING_PREFIX"));
    return std::nullopt;
  }
  // For example, --user u-a --client-default gives [("users","u-a"), ("clients","")], and --client
  // c1 alone gives [("clients","c1")].
  if (!user.empty() || settings.UserDefault) path.push_back({"users", user});
  if (!client.empty() && settings.ClientDefault) {
    ui.FailedUsage(T("ENTITY-CONFIG_CLIENT_ID_AND_DEFAULT_ERROR"));
    return std::nullopt;
  }
  if (!client.empty() || settings.ClientDefault) path.push_back({"clients", client});
  // This is reached when none of the four flags was given.
  if (path.empty()) {
    ui.FailedUsage(T("ENTITY-CONFIG_ENTITY_NAME_REQUIRED"));
    return std::nullopt;
  }
  return path;
}

}  // namespace

// The --config help fills in ConfigKeys from the same kEntityKeys that Run validates against.
sdk::cli::CommandDefinition GetEntityConfigCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("entity-config", ns, cliName, "ENTITY-CONFIG_DESCRIPTION",
                    "ENTITY-CONFIG_USAGE", Offered::PrivateOnly,
                    {
                        TextFlag("user", "ENTITY-CONFIG_ARG_USER_PRINCIPAL"),
                        SwitchFlag("user-default", "ENTITY-CONFIG_ARG_USER_DEFAULT"),
                        TextFlag("client", "ENTITY-CONFIG_ARG_CLIENT_ID"),
                        SwitchFlag("client-default", "ENTITY-CONFIG_ARG_CLIENT_DEFAULT"),
                        TextListFlag("config, c", "ENTITY-CONFIG_ARG_CONFIG",
                                     {{"ConfigKeys", usageConfigKeys(kEntityKeys)}}),
                        SwitchFlag("default, d", "CLUSTER-CONFIG_ARG_CONFIG_DEFAULT"),
                        SwitchFlag("json", "CLUSTER_ARG_JSON"),
                    });
}

void EntityConfig::Run(const sdk::cli::CommandLine&) {
  auto path = entityPath(ui_, settings_);
  if (!path) return;
  if (settings_.Config.empty()) {
    return ShowFetched(
        ui_, api_.GetEntityConfig(*path, settings_.Json), settings_.Json,
        [this](const models::EntityConfigs& configs) {
          auto table = ui_.Table({T("ENTITY-CONFIG_NAME_HEADER"), T("ENTITY-CONFIG_VALUE_HEADER")});
          // Only name and value are shown; there are no sensitivity or source columns as in the
          // broker tables.
          for (const auto& c : configs) table.Add({c.Name, c.Value});
          table.Print();
        });
  }
  // Unlike ParseConfigOptions, this rejects keys outside kEntityKeys. It also takes the command
  // name and the host CLI name.
  auto configs = parseAndValidateConfigs("entity-config", settings_.Config, kEntityKeys,
                                         settings_.Default, hostCLIName(context_));
  if (!configs) {
    // The failure text key differs from the cluster one, PARSING_CONFIGS_FAILED rather than
    // CLUSTER-CONFIG_PARSING_CONFIGS_FAILED.
    return ui_.FailedUsage(T("PARSING_CONFIGS_FAILED", {{"Error", configs.error().message}}));
  }
  // --default goes both to the parse and to the request, as in the other update commands.
  ShowDone(ui_, api_.UpdateEntityConfig(*path, *configs, settings_.Default),
           T("ENTITY-CONFIG_SET_SUCCESS"));
}

}  // namespace orvel
