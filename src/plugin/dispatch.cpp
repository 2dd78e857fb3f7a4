#include "plugin/dispatch.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "plugin/api/new_client.h"
#include "plugin/api/public/rc_client.h"
#include "plugin/commands/init.h"
#include "plugin/commands/topic.h"
#include "plugin/commands/topics.h"
#include "plugin/config/config.h"
#include "plugin/i18n/i18n.h"
#include "plugin/kube/kube_client.h"
#include "plugin/mode.h"
#include "plugin/ovlog/ovlog.h"
#include "plugin/token_check.h"

namespace orvel {
namespace {

// What a command implementation may be handed.
struct Collaborators {
  sdk::terminal::UI& ui;
  api::APIClient& api;
  sdk::plugin::PluginContext& context;
};

using Binding = std::function<void(Collaborators&, const sdk::cli::CommandLine&)>;

// Command name to implementation. Each command object lives for one call.
const std::map<std::string, Binding, std::less<>>& Bindings() {
  static const std::map<std::string, Binding, std::less<>> table = {
      {"topics",
       [](Collaborators& c, const auto& cli) { Topics(c.ui, c.api, c.context).Run(cli); }},
      {"topic", [](Collaborators& c, const auto& cli) { Topic(c.ui, c.api, c.context).Run(cli); }},
  };
  return table;
}

[[noreturn]] void FailAndExit(sdk::terminal::UI& ui, const std::string& message) {
  ui.Failed(message);
  std::exit(1);
}

void LoadTarnisConfigOrExit(sdk::terminal::UI& ui) {
  if (auto err = config::LoadTarnisConfig()) {
    FailAndExit(ui, T("TARNIS_CONFIG_PROBLEM", {{"Error", err->message}}));
  }
}

// Commands whose behaviour has not been built yet fail plainly instead of doing nothing.
[[noreturn]] void NotAvailable(sdk::terminal::UI& ui, const std::string& name) {
  FailAndExit(ui, "The '" + name + "' command is not available yet.");
}

void RunInit(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
             const sdk::cli::CommandLine& cli) {
  if (IsPublicName(context.CloudName())) {
    checkandRefreshToken(ui, context);
    auto rcAPIClient =
        api::NewRCAPIClient(context, api::ResourceControllerEndpoint(context.IAMEndpoint()));
    InitCmd(ui, nullptr, context, api::NewAPIClientFromConfig, nullptr, rcAPIClient.get()).Run(cli);
    return;
  }
  LoadTarnisConfigOrExit(ui);
  auto kubeClient = kube::GetKubeClientSet();
  if (!kubeClient) {
    ui.Failed(
        T("INIT_KUBECTL_FAILURE", {{"Error", kubeClient.error().message}, {"CLI", "tarnix"}}));
    return;
  }
  InitCmd(ui, &*kubeClient, context, api::NewAPIClientFromConfig, &config::TarnisConfig(), nullptr)
      .Run(cli);
}

}  // namespace

void Dispatch(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context, std::string& api,
              const sdk::cli::CommandLine& cli) {
  if (cli.AppName().empty() || cli.command().name.empty()) {
    std::string first = cli.Args().empty() ? "" : cli.Args()[0];
    FailAndExit(ui, T("COMMAND_NOT_REGISTERED", {{"Command", first}, {"App", cli.AppName()}}));
  }
  if (cli.command().name == "init") {
    RunInit(ui, context, cli);
    return;
  }
  if (api.empty()) {
    api = config::GetConfig(cli, context.PluginConfig()).APIURL;
    if (api.empty()) {
      // No error stands behind an address never stored; say what is missing instead.
      ui.Failed(T("CONFIG_PROBLEM", {{"Error", T("INIT_NO_OV_ENDPOINT")}}));
      return;
    }
  }
  if (IsPublicName(context.CloudName())) {
    checkandRefreshToken(ui, context);
  } else {
    LoadTarnisConfigOrExit(ui);
  }
  auto client = api::NewAPIClientFromConfig(api, context);
  auto binding = Bindings().find(cli.command().name);
  if (binding == Bindings().end()) NotAvailable(ui, cli.command().name);
  Collaborators collaborators{ui, *client, context};
  binding->second(collaborators, cli);
}

void CleanUp() {
  ovlog::Flush();
  api::CloseTrace();
}

}  // namespace orvel
