#include "plugin/commands/utils/trace.h"

#include "plugin/api/new_client.h"
#include "plugin/ovlog/ovlog.h"

namespace orvel {

void StartTrace(const sdk::cli::CommandLine& cli, std::string_view command, std::string_view level,
                const std::vector<TracedFlag>& flags) {
  ovlog::SetModule(command);
  std::vector<ovlog::TraceFlag> shown;
  for (const auto& [name, value] : flags) shown.push_back({name, value, cli.IsSet(name)});
  ovlog::ConfigureTrace(command, level, shown, api::CurrentTrace());
}

const char* FlagText(bool value) { return value ? "true" : "false"; }

}  // namespace orvel
