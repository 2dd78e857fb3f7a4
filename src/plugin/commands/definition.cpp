/*
 * Turns catalog ids into translated command and flag definitions. Each flag factory passes its
 * kind to one helper, which translates the usage id with T. NewCommand fills the usage with the
 * CLI name, looks up the description and marks the command private-only when asked. Lookups happen
 * at the call, so the catalog must be loaded before any definition is built.
 */
#include "plugin/commands/definition.h"

#include <utility>

namespace orvel {
namespace {

// The name, with any ", x" alias, passes through unchanged. Only the usage id is translated, with
// `params` filled in.
sdk::cli::FlagDefinition MakeFlag(sdk::cli::FlagKind kind, std::string name,
                                  std::string_view usageId, const Params& params) {
  return sdk::cli::FlagDefinition{std::move(name), kind, T(usageId, params)};
}

}  // namespace

sdk::cli::CommandDefinition NewCommand(std::string name, std::string_view ns,
                                       std::string_view cliName, std::string_view descriptionId,
                                       std::string_view usageId, Offered offered,
                                       std::vector<sdk::cli::FlagDefinition> flags) {
  // Usage always receives CLI = cliName. privateOnly is true only for Offered::PrivateOnly.
  return sdk::cli::CommandDefinition{.name = std::move(name),
                                     .usage = T(usageId, {{"CLI", std::string(cliName)}}),
                                     .description = T(descriptionId),
                                     .category = std::string(ns),
                                     .flags = std::move(flags),
                                     .privateOnly = offered == Offered::PrivateOnly};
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

// Help text ARG_TRACE, with no alias and no params.
sdk::cli::FlagDefinition TraceFlag() { return TextFlag("trace", "ARG_TRACE"); }

}  // namespace orvel
