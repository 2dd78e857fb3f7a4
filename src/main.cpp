#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/i18n/i18n.h"
#include "plugin/orvel_plugin.h"
#include "sdk/configuration/config_helpers.h"
#include "sdk/configuration/core_config.h"
#include "sdk/terminal/outcome.h"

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
  int status = sdk::plugin::StartWithArgs(plugin, std::vector<std::string>(argv + 1, argv + argc));
  // The host family ends a run that printed a failure with 0; scripts that need to tell the
  // two apart ask for strict statuses.
  const char* strict = std::getenv("ORVEL_STRICT_EXIT");
  if (strict != nullptr && std::string_view(strict) == "true") {
    status = sdk::terminal::StrictExitStatus(status);
  }
  return status;
}
