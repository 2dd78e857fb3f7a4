#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/i18n/i18n.h"
#include "plugin/orvel_plugin.h"
#include "sdk/plugin/heap.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/outcome.h"

int main(int argc, char** argv) {
  sdk::plugin::UseLargeHeapPages();
  // One context reads the host configuration once for the whole run. The catalog is chosen
  // before anything can print; a broken host configuration ends the run in the SDK's start.
  auto context = sdk::plugin::InitPluginContext("orvel");
  if (auto err = orvel::i18n::Init(context.Locale())) {
    std::cerr << err->message << "\n";
    return 1;
  }
  orvel::OrvelPlugin plugin;
  int status =
      sdk::plugin::StartWithArgs(plugin, context, std::vector<std::string>(argv + 1, argv + argc));
  // The host family ends a run that printed a failure with 0; scripts that need to tell the
  // two apart ask for strict statuses.
  const char* strict = std::getenv("ORVEL_STRICT_EXIT");
  if (strict != nullptr && std::string_view(strict) == "true") {
    status = sdk::terminal::StrictExitStatus(status);
  }
  return status;
}
