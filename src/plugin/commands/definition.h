// Building blocks of command definitions. Texts are given as catalog ids and looked up when
// the definition is built, so help always speaks the language chosen at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugin/i18n/i18n.h"
#include "sdk/cli/cli.h"

namespace orvel {

// Where a command is offered. Private mode offers every command.
enum class Offered { InBothModes, PrivateOnly };

// A command's definition: usage filled with the CLI name, category `ns`, and its flags in
// the order that help and the host's command list show them.
sdk::cli::CommandDefinition NewCommand(std::string name, std::string_view ns,
                                       std::string_view cliName, std::string_view descriptionId,
                                       std::string_view usageId, Offered offered,
                                       std::vector<sdk::cli::FlagDefinition> flags = {});

// Flags by kind. `name` is the long name, optionally followed by ", " and a one-letter alias.
sdk::cli::FlagDefinition SwitchFlag(std::string name, std::string_view usageId,
                                    const Params& params = {});
sdk::cli::FlagDefinition TextFlag(std::string name, std::string_view usageId,
                                  const Params& params = {});
sdk::cli::FlagDefinition IntFlag(std::string name, std::string_view usageId,
                                 const Params& params = {});
sdk::cli::FlagDefinition TextListFlag(std::string name, std::string_view usageId,
                                      const Params& params = {});

// `--trace`, the log level of the commands that write the plug-in log to the console.
sdk::cli::FlagDefinition TraceFlag();

}  // namespace orvel
