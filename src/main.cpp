#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/i18n/i18n.h"
#include "plugin/orvel_plugin.h"
#include "sdk/configuration/config_helpers.h"
#include "sdk/platform/console.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/outcome.h"

int main(int argc, char** argv) {
  sdk::platform::PrepareConsole();
  // One context reads the host configuration once for the whole run. The catalog is chosen
  // before anything can print; a broken host configuration ends the run in the SDK's start.
  auto context = sdk::plugin::InitPluginContext("orvel");
  if (auto err = orvel::i18n::Init(context.Locale())) {
    std::cerr << err->message << "\n";
    return 1;
  }
  orvel::OrvelPlugin plugin;
  int status = sdk::plugin::StartWithArgs(plugin, context, sdk::platform::Arguments(argc, argv));
  // The host family ends a run that printed a failure with 0; scripts that need to tell the
  // two apart ask for strict statuses.
  if (sdk::configuration::FirstEnv({"ORVEL_STRICT_EXIT"}) == "true") {
    status = sdk::terminal::StrictExitStatus(status);
  }
  return status;
}
