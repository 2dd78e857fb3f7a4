#include <iostream>
#include <string>
#include <vector>

#include "plugin/i18n/i18n.h"
#include "plugin/orvel_plugin.h"
#include "sdk/plugin/plugin_context.h"

int main(int argc, char** argv) {
  // One context reads the host configuration once for the whole run. The catalog is chosen
  // before anything can print; a broken host configuration ends the run in the SDK's start.
  auto context = sdk::plugin::InitPluginContext("orvel");
  if (auto err = orvel::i18n::Init(context.Locale())) {
    std::cerr << err->message << "\n";
    return 1;
  }
  orvel::OrvelPlugin plugin;
  return sdk::plugin::StartWithArgs(plugin, context,
                                    std::vector<std::string>(argv + 1, argv + argc));
}
