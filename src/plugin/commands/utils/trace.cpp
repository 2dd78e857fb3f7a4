/*
 * Pairs each named flag with its FieldText value and with whether the command line set it. It then
 * tags the log with `module` and configures it with the command name, the `--trace` level and the
 * current request trace.
 */
#include "plugin/commands/utils/trace.h"

#include "plugin/api/new_client.h"
#include "plugin/ovlog/ovlog.h"

namespace orvel {

void SetUpTrace(const sdk::cli::CommandLine& cli, const config::Config& settings,
                std::string_view module, const std::vector<std::string>& flags) {
  std::vector<ovlog::TraceFlag> shown;
  for (const std::string& flag : flags) {
    shown.push_back({flag, config::FieldText(settings, flag), cli.IsSet(flag)});
  }
  ovlog::SetModule(module);
  ovlog::ConfigureTrace(cli.command().name, settings.Trace, shown, api::CurrentTrace());
}

}  // namespace orvel
