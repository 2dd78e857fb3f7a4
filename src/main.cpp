#include <iostream>
#include <string>
#include <vector>

#include "plugin/i18n/i18n.h"
#include "plugin/orvel_plugin.h"
#include "sdk/configuration/config_helpers.h"
#include "sdk/configuration/core_config.h"

int main(int argc, char** argv) {
  // The catalog is chosen before anything can print; a broken host configuration is
  // reported later by the context that needs it, so errors are ignored here.
  sdk::configuration::CoreConfig host(sdk::configuration::ConfigFilePath(),
                                      [](const sdk::Error&) {});
  if (auto err = orvel::i18n::Init(host.Locale())) {
    std::cerr << err->message << "\n";
    return 1;
  }
  orvel::OrvelPlugin plugin;
  return sdk::plugin::StartWithArgs(plugin, std::vector<std::string>(argv + 1, argv + argc));
}
