// `ov init`: connects the plug-in to an Orvel instance or release.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "plugin/api/new_client.h"
#include "plugin/api/public/rc_client.h"
#include "plugin/commands/command.h"
#include "plugin/config/config.h"
#include "plugin/kube/kube_client.h"
#include "sdk/cli/cli.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// The definition of `init` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetInitCommand(std::string_view ns, std::string_view cliName);

// The table's implementation of `init`: the login check and account client on the public
// cloud, the private platform configuration and a Kubernetes client on the private platform,
// then InitCmd.
int RunInit(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
            const sdk::cli::CommandLine& cli);

// Finds the admin API of one release or instance, proves that it answers and stores its
// address in the plug-in settings for every later command.
class InitCmd {
 public:
  // `kubeClient` and `tarnisConfig` exist on the private platform only, `rcAPIClient` on the
  // public cloud only; null otherwise.
  InitCmd(sdk::terminal::UI& ui, const kube::KubeClient* kubeClient,
          sdk::plugin::PluginContext& pluginContext, api::APIClientProvider apiClientProvider,
          const nlohmann::json* tarnisConfig, api::RCAPIClient* rcAPIClient);

  void Run(const sdk::cli::CommandLine& cli);

 private:
  // The release's admin API service found through Kubernetes.
  void runPrivate(config::Config& settings);
  // The instance found through the cloud account, or the address given on the command line.
  void runPublic(config::Config& settings);
  // The address given on the command line: it must answer and let the user in.
  void checkPublicAddress(config::Config& settings);
  // The address in a service key of one of the account's instances.
  void findPublicAddress(config::Config& settings);
  // Stores the settings, or reports why they could not be; true when stored.
  bool store(const config::Config& settings);

  sdk::terminal::UI& ui_;
  const kube::KubeClient* kubeClient_;
  sdk::plugin::PluginContext& pluginContext_;
  api::APIClientProvider apiClientProvider_;
  const nlohmann::json* tarnisConfig_;
  api::RCAPIClient* rcAPIClient_;
};

}  // namespace orvel
