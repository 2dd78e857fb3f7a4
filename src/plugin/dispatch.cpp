#include "plugin/dispatch.h"

#include "plugin/api/new_client.h"
#include "plugin/config/config.h"
#include "plugin/i18n/i18n.h"
#include "plugin/mode.h"
#include "plugin/ovlog/ovlog.h"
#include "plugin/token_check.h"

namespace orvel {

int Dispatch(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context, Implementation run,
             const sdk::cli::CommandLine& cli) {
  if (cli.AppName().empty() || cli.command().name.empty()) {
    std::string first = cli.Args().empty() ? "" : cli.Args()[0];
    ui.Failed(T("COMMAND_NOT_REGISTERED", {{"Command", first}, {"App", cli.AppName()}}));
    return 1;
  }
  return run(ui, context, cli);
}

int RunAdminCommand(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
                    const sdk::cli::CommandLine& cli,
                    void (*run)(const Collaborators&, const sdk::cli::CommandLine&)) {
  const config::Config config = config::GetConfig(cli, context.PluginConfig());
  if (context.ConfigurationError()) return 1;  // reported where it was found
  if (config.APIURL.empty()) {
    // No error stands behind an address never stored; say what is missing instead.
    ui.Failed(T("CONFIG_PROBLEM", {{"Error", T("INIT_NO_OV_ENDPOINT")}}));
    return 0;
  }
  if (IsPublicName(context.CloudName())) {
    if (!CheckAndRefreshToken(ui, context)) return 1;
  } else if (!LoadPrivateConfiguration(ui)) {
    return 1;
  }
  auto client = api::NewAPIClientFromConfig(config.APIURL, context);
  run(Collaborators{ui, *client, context, config}, cli);
  return 0;
}

bool LoadPrivateConfiguration(sdk::terminal::UI& ui) {
  if (auto err = config::LoadTarnisConfig()) {
    ui.Failed(T("TARNIS_CONFIG_PROBLEM", {{"Error", err->message}}));
    return false;
  }
  return true;
}

void CleanUp() {
  ovlog::Flush();
  api::CloseTrace();
}

}  // namespace orvel
