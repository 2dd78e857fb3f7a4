#include "plugin/commands/definition.h"

#include <utility>

namespace orvel {
namespace {

sdk::cli::FlagDefinition MakeFlag(sdk::cli::FlagKind kind, std::string name,
                                  std::string_view usageId, const Params& params) {
  return sdk::cli::FlagDefinition{std::move(name), kind, T(usageId, params)};
}

}  // namespace

sdk::cli::CommandDefinition NewCommand(std::string name, std::string_view ns,
                                       std::string_view cliName, std::string_view descriptionId,
                                       std::string_view usageId) {
  sdk::cli::CommandDefinition command;
  command.name = std::move(name);
  command.usage = T(usageId, {{"CLI", std::string(cliName)}});
  command.description = T(descriptionId);
  command.category = std::string(ns);
  return command;
}

sdk::cli::FlagDefinition SwitchFlag(std::string name, std::string_view usageId,
                                    const Params& params) {
  return MakeFlag(sdk::cli::FlagKind::Switch, std::move(name), usageId, params);
}

sdk::cli::FlagDefinition TextFlag(std::string name, std::string_view usageId,
                                  const Params& params) {
  return MakeFlag(sdk::cli::FlagKind::Text, std::move(name), usageId, params);
}

sdk::cli::FlagDefinition IntFlag(std::string name, std::string_view usageId, const Params& params) {
  return MakeFlag(sdk::cli::FlagKind::Int, std::move(name), usageId, params);
}

sdk::cli::FlagDefinition TextListFlag(std::string name, std::string_view usageId,
                                      const Params& params) {
  return MakeFlag(sdk::cli::FlagKind::TextList, std::move(name), usageId, params);
}

sdk::cli::FlagDefinition TraceFlag() { return TextFlag("trace", "ARG_TRACE"); }

}  // namespace orvel
