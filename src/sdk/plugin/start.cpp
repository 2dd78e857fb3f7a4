/*
 * Answers the host's "SendMetadata" handshake by writing the metadata JSON, stamped with the SDK
 * version, or installs the host's locale and hands the arguments to the plugin's Run.
 */
#include "sdk/plugin/start.h"

#include <iostream>

#include "sdk/i18n/i18n.h"
#include "sdk/platform/console.h"

namespace sdk::plugin {

int StartWithArgs(Plugin& plugin, PluginContext& context, const std::vector<std::string>& args) {
  bool handshake = args.size() == 1 && args[0] == "SendMetadata";
  PluginMetadata metadata = plugin.GetMetadata(context);
  // GetMetadata runs before either branch, so a configuration error it reports ends even the
  // handshake with status 1.
  if (context.ConfigurationError()) return 1;
  if (handshake) {
    metadata.SDKVersion = kSDKVersion;
    std::string json = EncodeMetadata(metadata);
    // One write, so the host reads the whole document at once.
    platform::WriteStdout(json);
    return 0;
  }
  if (auto err = i18n::UseHostLocale(context.Locale())) {
    std::cerr << err->message << "\n";
    return 1;
  }
  return plugin.Run(context, args);
}

}  // namespace sdk::plugin
